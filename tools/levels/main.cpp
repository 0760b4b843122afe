// creasely-levels: the content tool.
//
//   creasely-levels check [--no-art] [--no-framing] [--content DIR] <files or folders>
//                                               validate levels: format, fold orders, geometry and
//                                               the art rules; two levels in a row must differ in
//                                               outline or flap count; levels of a game's content
//                                               folder (or of the game in --content DIR) are
//                                               framed as the game frames them on phone
//                                               screens (game_framing.h): the solved picture
//                                               must span a floor share of the screen width
//   creasely-levels solve <file>               print a winning sequence of presses a finger can make (part
//   ids) creasely-levels link <file> [--page ADDRESS]
//                                               print the level link that carries the file
//
// Exit status: 0 when every level passed, 1 when any is malformed, unsolvable or unsound, 2 for
// a usage error.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../lib/difficulty_table.h"
#include "../lib/level_check.h"
#include "../lib/level_model.h"
#include "../lib/level_solver.h"
#include "../lib/touch_solution.h"
#include "content_commands.h"
#include "engine/log.h"
#include "game_framing.h"
#include "level/json_reader.h"
#include "level/level_link.h"

namespace {

// Printed by --help on stdout and by Usage() on stderr, both through a "%s" format because the
// text holds bare percent signs. The screen sizes and the 60 % / 65 % floors repeat
// kFramingScreens in game_framing.h, so a change there needs one here.
constexpr const char* kUsage =
    "usage: creasely-levels check [--no-art] [--no-framing] [--content DIR] <level files or folders>...\n"
    "       creasely-levels solve <level file>\n"
    "       creasely-levels link <level file> [--page ADDRESS]\n"
    "       creasely-levels generate --seed S --count N --out DIR [--content DIR]\n"
    "       creasely-levels render LEVEL --out FILE.png [--step K | --solved] [--content DIR]\n"
    "       creasely-levels sheet --out FILE.png [--content DIR] LEVELS...\n"
    "The level content tool: makes, checks and draws the game's level files.\n"
    "  check     validate levels: format, every fold order, geometry and the art rules (two\n"
    "            levels in a row must differ in outline or flap count); --no-art skips the art;\n"
    "            the levels of a game's content folder (or of the game in --content DIR) are\n"
    "            framed as the game frames them at 360x640 and 390x844, and fail when the solved\n"
    "            picture spans under 60 % / 65 % of the screen width; --no-framing skips that\n"
    "  solve     print a winning sequence of presses a finger can make (part ids)\n"
    "  link      print the level link that carries the file (on the game's page, or ADDRESS)\n"
    "  generate  write COUNT levels from seed S into DIR, with their paper textures\n"
    "  render    draw a level to a PNG, at fold step K or solved\n"
    "  sheet     draw a contact sheet of several levels\n"
    "Exit status: 0 when every level passed, 1 when any is malformed, unsolvable or unsound,\n"
    "2 for a usage error.\n";

int Usage() {
  std::fprintf(stderr, "%s", kUsage);
  return 2;
}

// The n of a file named lv<n>.json, else 0: the difficulty table groups levels by number.
int LevelNumberOf(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  // The shortest name that fits is lv1.json, 8 characters. The size test stands first so that
  // name.size() - 5 cannot wrap round.
  if (name.size() < 8 || name.compare(0, 2, "lv") != 0 || name.compare(name.size() - 5, 5, ".json") != 0)
    return 0;
  // Seven characters go, two for "lv" and five for ".json": lv12.json has 9, which leaves the 2 of
  // "12".
  const std::string digits = name.substr(2, name.size() - 7);
  // A leading zero is refused, so lv01.json does not pass for level 1. At most six digits keep the
  // value to 999999, well within what std::stoi can return.
  if (digits.empty() || digits.size() > 6 || digits[0] == '0') return 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
  }
  return std::stoi(digits);
}

// A folder counts as a game when it has both levels/lv1.json and config. The error_code overloads
// make a failed lookup false where the plain ones would throw.
bool HoldsGame(const std::filesystem::path& root) {
  std::error_code error;
  return std::filesystem::exists(root / "levels" / "lv1.json", error) &&
         std::filesystem::exists(root / "config", error);
}

// The game content folder a level file belongs to (the parent of its levels folder), or "" when
// that folder holds no game to frame it in.
std::filesystem::path GameContentOf(const std::filesystem::path& levelFile) {
  // Made absolute first because a bare lv3.json has no parent folder to climb to. From
  // /game/levels/lv3.json this gives /game.
  const std::filesystem::path root = std::filesystem::absolute(levelFile).parent_path().parent_path();
  return HoldsGame(root) ? root : std::filesystem::path();
}

// The level framed on each phone screen: one line of figures, an error under a floor.
void CheckFraming(
    const std::filesystem::path& file, const std::filesystem::path& game, const levels::LevelFile& level,
    level_tools::LevelReport& report,
    std::map<std::filesystem::path, std::vector<std::unique_ptr<level_tools::GameFraming>>>& games,
    std::string& line) {
  // A folder given with --content wins over the one the file lies in. With neither, the level goes
  // unframed without an error, and line stays empty so that Check prints nothing for it.
  const std::filesystem::path content = game.empty() ? GameContentOf(file) : game;
  if (content.empty()) return;
  auto& phones = games[content];
  // The games are started at the first level that needs this content folder and kept for the later
  // ones, since each start steps through up to 240 frames.
  if (phones.empty()) {
    for (const level_tools::FramingScreen& screen : level_tools::kFramingScreens) {
      phones.push_back(std::make_unique<level_tools::GameFraming>(content, screen));
    }
  }
  char text[160];
  line = "framed:";
  for (const auto& phone : phones) {
    const level_tools::FramedLevel f = phone->Measure(level);
    const level_tools::FramingScreen& screen = phone->screen();
    // A level that cannot be measured gets an error for this screen and its figures are not read,
    // but the next screen is still tried.
    if (!f.error.empty()) {
      report.errors.push_back(eng::QuoteForLog(file.filename().string()) + ": not framed at " + screen.name +
                              ": " + f.error);
      continue;
    }
    // The edge figure is only shown; the share alone is held to a floor below.
    std::snprintf(text, sizeof text, " %s picture %.0f%% of the width, edges drawn %.0f%% at least;",
                  screen.name, 100.0f * f.share, 100.0f * f.leastEdge);
    line += text;
    // The unrounded share is compared: 0.598 is printed as 60% and still falls under a floor of
    // 0.60.
    if (f.share < screen.leastShare) {
      std::snprintf(text, sizeof text, ": the solved picture spans %.0f%% of the width at %s, under %.0f%%",
                    100.0f * f.share, screen.name, 100.0f * screen.leastShare);
      report.errors.push_back(eng::QuoteForLog(file.filename().string()) + text);
    }
  }
  // Each measured screen adds a piece that ends in ';', so the last one is cut off.
  if (!line.empty() && line.back() == ';') line.pop_back();
}

// Takes the options out of args, its own copy, until only files and folders are left, then passes
// each level through CheckLevel, the framing and the comparison with the level before it. Each
// stage may add to report.errors, so the verdict is read and printed only after the last of them.
// The rows gathered on the way make the two tables at the end.
int Check(std::vector<std::filesystem::path> args) {
  bool art = true;
  bool framing = true;
  std::filesystem::path game;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--content") continue;
    if (i + 1 >= args.size()) return Usage();
    game = std::filesystem::absolute(args[i + 1]);
    // The option goes together with its value; left in, the folder would be taken for levels to
    // check.
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    break;
  }
  args.erase(std::remove_if(args.begin(), args.end(),
                            [&](const std::filesystem::path& a) {
                              // The assignment yields false and its negation true, so one
                              // expression turns the flag off and has the word removed. The option
                              // may therefore stand anywhere among the files and holds for all of
                              // them.
                              if (a == "--no-art") return !(art = false);
                              if (a == "--no-framing") return !(framing = false);
                              return false;
                            }),
             args.end());
  if (args.empty()) return Usage();
  // Only a folder named with --content must hold a game. One derived from a level's own path may
  // hold none, and the level is then left unframed.
  if (!game.empty() && !HoldsGame(game)) {
    std::fprintf(stderr,
                 "creasely-levels: %s holds no game to frame the levels in (no levels/lv1.json, no config)\n",
                 game.string().c_str());
    return 2;
  }
  std::vector<std::string> missing;
  const std::vector<std::filesystem::path> files = level_tools::CollectLevelFiles(args, missing);
  int failed = 0;
  // These entries never get a report, so they are counted here; a single one makes the exit status
  // 1 even when each collected file passes.
  for (const std::string& m : missing) {
    std::printf("FAIL  %s\n", m.c_str());
    ++failed;
  }
  int passed = 0;
  std::vector<level_tools::LevelFigures> figures;
  std::vector<level_tools::ArtRow> artRows;
  std::map<int, std::string> signatures;
  std::map<std::filesystem::path, std::vector<std::unique_ptr<level_tools::GameFraming>>> games;
  for (const std::filesystem::path& file : files) {
    level_tools::LevelReport report = level_tools::CheckLevel(file, art);
    std::string framed;
    // Framing plays the level in the running game, so it is kept for levels that CheckLevel
    // passed.
    if (framing && report.ok() && report.level)
      CheckFraming(file, game, *report.level, report, games, framed);
    const int number = LevelNumberOf(file);
    if (art && number > 0 && report.level) {
      // Two levels in a row never share outline and flap count.
      const std::string signature = level_tools::OutlineSignature(*report.level);
      // Looks back only: level 5 is compared when level 4 came earlier in files and could be
      // loaded. Level 1 looks for 0, which is never stored because number must be above 0.
      auto before = signatures.find(number - 1);
      if (before != signatures.end() && before->second == signature) {
        report.errors.push_back(eng::QuoteForLog(file.filename().string()) +
                                ": same outline and flap count as level " + std::to_string(number - 1) +
                                " (" + signature + ")");
      }
      // Stored for a level with errors too, so that the next one still has something to be
      // compared with.
      signatures[number] = signature;
      if (report.art) artRows.push_back({number, *report.art});
    }
    // An error from the framing or the comparison keeps a level out of the table as well. The test
    // for winning orders also guards the division below against zero.
    if (report.ok() && number > 0 && report.level && report.solve.winningOrders > 0 &&
        !report.solve.truncated) {
      // The last figure is how often the tried orders must be halved to come down to the winning
      // ones: 24 tried and 3 winning give log2(8) = 3, and a level where each tried order wins
      // gives 0.
      figures.push_back({number, static_cast<int>(report.level->groups.size()),
                         std::log2(static_cast<double>(report.solve.ordersTried) /
                                   static_cast<double>(report.solve.winningOrders))});
    }
    if (report.ok()) {
      ++passed;
      std::printf("ok    %s\n", report.Summary().c_str());
    } else {
      ++failed;
      std::printf("FAIL  %s\n", file.string().c_str());
      if (report.level) std::printf("      %s\n", report.Summary().c_str());
    }
    if (!framed.empty()) std::printf("      %s\n", framed.c_str());
    if (!report.ok()) {
      for (const std::string& e : report.errors) std::printf("      error: %s\n", e.c_str());
    }
    for (const std::string& w : report.warnings) std::printf("      warning: %s\n", w.c_str());
  }
  if (!figures.empty()) {
    // The rows stand in the order of files, which need not be the order of level numbers.
    std::sort(figures.begin(), figures.end(),
              [](const level_tools::LevelFigures& a, const level_tools::LevelFigures& b) {
                return a.number < b.number;
              });
    std::printf("%s", level_tools::FormatBlockTable(level_tools::SummariseByBlock(figures)).c_str());
  }
  if (!artRows.empty()) std::printf("%s", level_tools::FormatArtTable(artRows).c_str());
  std::printf("checked %zu level%s: %d passed, %d failed\n", files.size(), files.size() == 1 ? "" : "s",
              passed, failed);
  return failed == 0 ? 0 : 1;
}

// Works in two searches: FindWinningOrder settles whether the folds can win at all, then
// SolveByTouch starts from that result to find presses. Each failure has its own message on stderr
// and returns 1, so stdout carries nothing but the part ids of a solution.
int Solve(const std::filesystem::path& file) {
  const levels::LevelLoadResult loaded = levels::LoadLevelFile(file);
  if (!loaded.ok()) {
    std::fprintf(stderr, "error: %s\n", loaded.error.c_str());
    return 1;
  }
  const level_tools::WinSearch result =
      level_tools::FindWinningOrder(level_tools::MakeLevelDef(*loaded.level));
  // Kept apart from Unsolvable: the search stopped before it settled the question, so the level
  // may still have a winning order.
  if (result.verdict == level_tools::Verdict::Unknown) {
    std::fprintf(
        stderr,
        "error: %s: unknown: the search stopped after %zu states without finding a winning fold order\n",
        eng::QuoteForLog(file.filename().string()).c_str(), result.statesExplored);
    return 1;
  }
  if (result.verdict == level_tools::Verdict::Unsolvable) {
    // Asked only to word the message; the level fails either way.
    const bool contradictory = level_tools::WinPairsContradict(level_tools::MakeLevelDef(*loaded.level));
    std::fprintf(stderr, "error: %s: no winning fold order%s\n",
                 eng::QuoteForLog(file.filename().string()).c_str(),
                 contradictory ? " (the win condition contradicts itself)" : "");
    return 1;
  }
  // The presses a finger can make: a part the solver names may lie under paper folded over it.
  const level_tools::TouchSolution touch = level_tools::SolveByTouch(*loaded.level, result);
  if (!touch.found) {
    std::fprintf(stderr, "error: %s: no winning fold order a finger can play\n",
                 eng::QuoteForLog(file.filename().string()).c_str());
    return 1;
  }
  // The presses are indexes into the level's parts, in playing order, and go out as ids, one a
  // line.
  for (int part : touch.presses)
    std::printf("%s\n", loaded.level->parts[static_cast<size_t>(part)].id.c_str());
  return 0;
}

// The link carries the file without its white space; the file must be one the game opens.
int Link(const std::vector<std::string>& args) {
  std::string file, page(levels::kPlayPageAddress);
  for (size_t i = 0; i < args.size(); ++i) {
    // The word after --page is taken as the address, and a later --page replaces an earlier one.
    // Of the other words the first is the file and a second is a usage error.
    if (args[i] == "--page" && i + 1 < args.size()) {
      page = args[++i];
    } else if (file.empty()) {
      file = args[i];
    } else {
      return Usage();
    }
  }
  if (file.empty()) return Usage();
  // The loaded level only proves that the file is a valid one; the link is not built from it.
  const levels::LevelLoadResult loaded = levels::LoadLevelFile(file);
  if (!loaded.ok()) {
    std::fprintf(stderr, "error: %s\n", loaded.error.c_str());
    return 1;
  }
  // Read a second time as plain JSON, so that the link carries the file's own document and not one
  // rebuilt from the LevelFile.
  const levels::JsonDocument doc = levels::ReadJsonFile(file, levels::kMaxFileBytes);
  const std::string link = levels::MakeLevelLink(doc.value.dump(), page);
  // The limit is on the whole link, not on the level's part of it. A link of exactly kMaxLinkChars
  // passes; a longer one is refused, not cut, since a cut one would no longer carry the whole
  // level.
  if (link.size() > levels::kMaxLinkChars) {
    std::fprintf(stderr, "error: %s: the link would be %zu characters, more than the %zu a link may have\n",
                 file.c_str(), link.size(), levels::kMaxLinkChars);
    return 1;
  }
  std::printf("%s\n", link.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Also protects what follows: argv[1] and the ranges from argv + 2 need at least two entries.
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  // --help asks for the usage wherever it stands, after a command too.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The bare word help counts only in the command's place, so a later argument may be a file of
    // that name.
    if (arg == "--help" || arg == "-h" || (i == 1 && arg == "help")) {
      std::printf("%s", kUsage);
      return 0;
    }
  }
  std::vector<std::filesystem::path> args(argv + 2, argv + argc);
  if (command == "check") return Check(args);
  // Solve takes exactly one file; none or several is a usage error.
  if (command == "solve") return args.size() == 1 ? Solve(args[0]) : Usage();
  // The commands below sort options from paths themselves and take plain strings, so the same
  // arguments are gathered again in that form.
  const std::vector<std::string> rest(argv + 2, argv + argc);
  if (command == "generate") return RunGenerate(rest);
  if (command == "render") return RunRender(rest);
  if (command == "sheet") return RunSheet(rest);
  if (command == "link") return Link(rest);
  // Names the unknown word before the usage text, and the status is 2 as for the other usage
  // errors.
  std::fprintf(stderr, "creasely-levels: unknown command '%s'\n", command.c_str());
  return Usage();
}
