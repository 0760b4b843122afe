#include "level/level_resources.h"

#include <cstdint>
#include <limits>
#include <string>

namespace levels {
namespace {
constexpr size_t kMaxLevelDigits = 10;  // INT32_MAX has ten; the value is checked besides
}  // namespace

std::optional<int> ParseLevelResourcePath(std::string_view path) {
  if (path.substr(0, kLevelResourcePrefix.size()) != kLevelResourcePrefix) return std::nullopt;
  const std::string_view digits = path.substr(kLevelResourcePrefix.size());
  if (digits.empty() || digits.size() > kMaxLevelDigits || digits[0] == '0') return std::nullopt;
  int64_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(number);
}

std::filesystem::path LevelFilePath(const std::filesystem::path& levelsDir, int levelNumber) {
  return levelsDir / ("lv" + std::to_string(levelNumber) + ".json");
}

}  // namespace levels
