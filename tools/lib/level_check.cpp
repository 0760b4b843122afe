#include "level_check.h"

#include <algorithm>
#include <system_error>

#include "engine/log.h"
#include "level_geometry.h"
#include "level_model.h"

namespace level_tools {
namespace {
std::string Plural(uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::string LevelReport::Summary() const {
  const std::string name = eng::QuoteForLog(path.filename().string());
  if (!level) return errors.empty() ? name : errors.front();
  if (!solve.counted)
    return name + ": " + Plural(level->groups.size(), "group", "groups") + ", fold orders not counted";
  std::string line = name + ": " + Plural(level->groups.size(), "group", "groups") + ", " +
                     Plural(solve.ordersTried, "fold order tried", "fold orders tried") + ", " +
                     std::to_string(solve.winningOrders) + " winning";
  if (solve.lostOrders) line += ", " + std::to_string(solve.lostOrders) + " lost";
  if (solve.stuckOrders) line += ", " + std::to_string(solve.stuckOrders) + " stuck";
  if (solve.truncated) line += " (counting stopped early: counts are lower bounds)";
  return line;
}

namespace {

// Everything after the parse: the solver, the geometry along a winning order and the art.
void CheckParsedLevel(LevelReport& report, const std::filesystem::path& contentDir, bool art,
                      const SolveOptions& limits) {
  const levels::LevelFile& level = *report.level;
  const std::string name = eng::QuoteForLog(report.path.filename().string());
  for (const std::string& w : level.warnings) report.warnings.push_back(name + ": " + w);

  const fold_rules::LevelDef def = MakeLevelDef(level);
  // A win condition no stacking can meet fails at once; searching its orders proves nothing more.
  std::vector<int> cycle;
  if (WinPairsContradict(def, &cycle)) {
    report.solve = SolveLevel(def, limits);
    std::string chain;
    for (int part : cycle)
      chain += (chain.empty() ? "" : " above ") + level.parts[static_cast<size_t>(part)].id;
    report.errors.push_back(name + ": no winning fold order: the win condition contradicts itself (" + chain +
                            ")");
    return;
  }
  SolveOptions everything = limits;
  everything.countOrders = true;
  everything.checkSafeRange = true;
  report.solve = SolveLevel(def, everything);
  if (report.solve.ordersOverflow) {
    report.errors.push_back(name + ": sorting orders grow beyond the safe range in some fold order");
  }
  if (report.solve.overflowUnknown) {
    // The game's orders are 32-bit: a level that may wrap them is not shipped on a guess.
    report.errors.push_back(
        name + ": cannot prove that sorting orders stay in the safe range (the search stopped early)");
  }
  if (report.solve.verdict == Verdict::Unknown) {
    report.errors.push_back(name +
                            ": unknown whether a winning fold order exists (the search stopped after " +
                            std::to_string(report.solve.statesExplored) + " states without finding one)");
    return;
  }
  if (report.solve.verdict == Verdict::Unsolvable) {
    report.errors.push_back(name + ": no winning fold order (" +
                            Plural(report.solve.ordersTried, "order", "orders") +
                            " tried: " + std::to_string(report.solve.lostOrders) + " lost, " +
                            std::to_string(report.solve.stuckOrders) + " stuck)");
    return;
  }
  for (const std::string& problem : CheckFoldGeometry(level, report.solve.winningGroups)) {
    report.errors.push_back(name + ": " + problem);
  }
  if (art) {
    std::vector<std::string> problems;
    report.art = MeasureArt(level, contentDir, report.solve.winningGroups, problems);
    for (const std::string& problem : problems) report.errors.push_back(name + ": " + problem);
  }
}

}  // namespace

LevelReport CheckLevel(const std::filesystem::path& path, bool art, const SolveOptions& limits) {
  LevelReport report;
  report.path = path;
  levels::LevelLoadResult loaded = levels::LoadLevelFile(path);
  if (!loaded.ok()) {
    report.errors.push_back(loaded.error);
    return report;
  }
  report.level = std::move(loaded.level);
  CheckParsedLevel(report, std::filesystem::absolute(path).parent_path().parent_path(), art, limits);
  return report;
}

LevelReport CheckLevelText(const std::string& text, const std::string& name,
                           const std::filesystem::path& contentDir, bool art, const SolveOptions& limits) {
  LevelReport report;
  report.path = name;
  levels::LevelLoadResult parsed = levels::ParseLevelFile(text, name);
  if (!parsed.ok()) {
    report.errors.push_back(parsed.error);
    return report;
  }
  report.level = std::move(parsed.level);
  CheckParsedLevel(report, contentDir, art, limits);
  return report;
}

std::vector<std::filesystem::path> CollectLevelFiles(const std::vector<std::filesystem::path>& args,
                                                     std::vector<std::string>& missing) {
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::path& arg : args) {
    std::error_code ec;
    if (std::filesystem::is_directory(arg, ec)) {
      std::vector<std::filesystem::path> found;
      for (const auto& entry : std::filesystem::directory_iterator(arg, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") found.push_back(entry.path());
      }
      if (found.empty()) missing.push_back(arg.string() + ": no level files (*.json) in this folder");
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else if (std::filesystem::exists(arg, ec)) {
      files.push_back(arg);
    } else {
      missing.push_back(arg.string() + ": no such file or folder");
    }
  }
  return files;
}

}  // namespace level_tools
