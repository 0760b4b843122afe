// creasely-levels generate --seed S --count N --out DIR [--content DIR]
#include <cstdio>
#include <cstdlib>

#include "../lib/level_generator.h"
#include "content_commands.h"

namespace {

int GenerateUsage() {
  std::fprintf(stderr, "usage: creasely-levels generate --seed S --count N --out DIR [--content DIR]\n");
  return 2;
}

// Takes plain decimal digits only. The digit test comes before strtoull because that function also
// accepts leading spaces and signs, and would turn "-1" into a huge number. Twenty digits is the
// length of the largest 64-bit value, 18446744073709551615.
bool ParseUnsigned(const std::string& text, unsigned long long& out) {
  if (text.empty() || text.size() > 20) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  char* end = nullptr;
  out = std::strtoull(text.c_str(), &end, 10);
  return end && *end == '\0';
}

}  // namespace

int RunGenerate(const std::vector<std::string>& args) {
  level_tools::GenerateOptions options;
  bool haveSeed = false, haveCount = false, haveOut = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Each option takes a value, so a last word without one is a usage error.
    if (i + 1 >= args.size()) return GenerateUsage();
    const std::string& value = args[++i];
    unsigned long long number = 0;
    if (a == "--seed" && ParseUnsigned(value, number)) {
      options.seed = number;
      haveSeed = true;
    } else if (a == "--count" && ParseUnsigned(value, number) && number >= 1 && number <= 10000) {
      options.count = static_cast<int>(number);
      haveCount = true;
    } else if (a == "--out") {
      options.outDir = value;
      haveOut = true;
    } else if (a == "--content") {
      options.contentDir = value;
    } else {
      std::fprintf(stderr, "creasely-levels generate: bad option '%s' '%s'\n", a.c_str(), value.c_str());
      return GenerateUsage();
    }
  }
  // Only --content may be left out; GenerateOptions then keeps its own default for contentDir.
  if (!haveSeed || !haveCount || !haveOut) return GenerateUsage();
  std::vector<level_tools::GeneratedSummary> summaries;
  std::string error;
  if (!level_tools::GenerateLevels(options, &summaries, error)) {
    std::fprintf(stderr, "creasely-levels generate: %s\n", error.c_str());
    return 1;
  }
  // The column widths are those of the row format below, so the two change together.
  std::printf("level  shape           groups  depth  overlaps  tried  winning  score  picture\n");
  for (const auto& s : summaries) {
    std::printf("%5d  %-14s  %6d  %5d  %8d  %5llu  %7llu  %5.2f  %s\n", s.number, s.shape.c_str(), s.groups,
                s.difficulty.dependencyDepth, s.difficulty.overlapPairs,
                static_cast<unsigned long long>(s.difficulty.ordersTried),
                static_cast<unsigned long long>(s.difficulty.winningOrders), s.difficulty.Score(),
                s.picture.c_str());
  }
  std::printf("generated %zu levels into %s (seed %llu)\n", summaries.size(), options.outDir.string().c_str(),
              static_cast<unsigned long long>(options.seed));
  return 0;
}
