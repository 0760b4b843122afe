// creasely-credits: the credits list's tool. It writes NOTICE and docs/credits.md from
// content/credits/credits.json and checks that the list accounts for every shipped file.
//
//   creasely-credits render [ROOT]     write ROOT/NOTICE and ROOT/docs/credits.md
//   creasely-credits check [ROOT]      every shipped file has an entry, every entry's files and
//                                      licence text exist, NOTICE and docs/credits.md are current
//
// ROOT is the source tree (default "."). Exit status: 0 when done or sound, 1 when a file
// cannot be read or written or the check finds a problem, 2 for a usage error.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/credits_report.h"
#include "settings/credits_list.h"

namespace {

constexpr const char* kUsage =
    "usage: creasely-credits render [ROOT]\n"
    "       creasely-credits check [ROOT]\n"
    "Keeps the credits of the game's third-party works in step with what is shipped. The one list\n"
    "is ROOT/content/credits/credits.json (ROOT: the source tree, default '.').\n"
    "  render   write ROOT/NOTICE and ROOT/docs/credits.md from the list\n"
    "  check    fail when a shipped file (content/, packaging/) has no entry, an entry's files or\n"
    "           licence text are gone, a compiled-in single-file library is not listed, or\n"
    "           NOTICE or docs/credits.md differ from what render would write\n";

struct Outputs {
  std::filesystem::path notice, markdown;
};

Outputs OutputsOf(const std::filesystem::path& root) {
  return {root / "NOTICE", root / "docs" / "credits.md"};
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::fprintf(stderr, "creasely-credits: cannot write %s\n", path.string().c_str());
  return static_cast<bool>(out);
}

int Render(const std::filesystem::path& root, const credits::List& list) {
  const Outputs outputs = OutputsOf(root);
  if (!WriteText(outputs.notice, credits_tools::RenderNotice(list)) ||
      !WriteText(outputs.markdown, credits_tools::RenderMarkdown(list))) {
    return 1;
  }
  std::printf("wrote %s and %s (%zu components)\n", outputs.notice.string().c_str(),
              outputs.markdown.string().c_str(), list.components.size());
  return 0;
}

int Check(const std::filesystem::path& root, const credits::List& list) {
  std::vector<std::string> problems = credits_tools::CheckShipped(list, root);
  const Outputs outputs = OutputsOf(root);
  if (ReadText(outputs.notice) != credits_tools::RenderNotice(list)) {
    problems.push_back("NOTICE is not what the credits list gives: run creasely-credits render");
  }
  if (ReadText(outputs.markdown) != credits_tools::RenderMarkdown(list)) {
    problems.push_back("docs/credits.md is not what the credits list gives: run creasely-credits render");
  }
  for (const std::string& p : problems) std::printf("FAIL  %s\n", p.c_str());
  std::printf("credits: %zu components, %zu problems\n", list.components.size(), problems.size());
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("%s", kUsage);
    return 0;
  }
  if (args.empty() || args.size() > 2 || (args[0] != "render" && args[0] != "check")) {
    if (!args.empty()) std::fprintf(stderr, "creasely-credits: unknown command '%s'\n", args[0].c_str());
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  const std::filesystem::path root = args.size() == 2 ? args[1] : ".";
  const credits::ReadResult read =
      credits::ReadCreditsFile((root / "content" / "credits" / "credits.json").string());
  if (!read.ok()) {
    std::fprintf(stderr, "creasely-credits: %s\n", read.error.c_str());
    return 1;
  }
  return args[0] == "render" ? Render(root, read.list) : Check(root, read.list);
}
