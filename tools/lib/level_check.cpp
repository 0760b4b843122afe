/*
 * Checks one level, from a file or from text, and gathers errors, warnings and figures into a
 * report. After loading, a small state machine does the work: each call runs the stage held in
 * _next, writes into the shared report and picks the stage that follows. The order matters,
 * because the first stage prepares the solver options that the next two use, and the geometry and
 * art stages follow the winning order found by the solver. A level with no proven winning order
 * skips both of those.
 */
#include "level_check.h"

#include <algorithm>
#include <system_error>

#include "engine/log.h"
#include "level_geometry.h"
#include "level_model.h"

namespace level_tools {
namespace {
// Only exactly 1 takes the singular, so 0 gives "0 groups".
std::string Plural(uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::string LevelReport::Summary() const {
  const std::string name = eng::QuoteForLog(path.filename().string());
  // Without a level, the load error stands in for the whole line.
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

LevelCheckSteps::LevelCheckSteps(LevelReport report, std::filesystem::path contentDir, bool art,
                                 const SolveOptions& limits)
    : _report(std::move(report)), _contentDir(std::move(contentDir)), _art(art), _limits(limits) {
  if (!_report.level) {
    _next = Next::Done;
    return;
  }
  _name = eng::QuoteForLog(_report.path.filename().string());
  for (const std::string& w : _report.level->warnings) _report.warnings.push_back(_name + ": " + w);
  _def = MakeLevelDef(*_report.level);
}

// Returns whether work remains, not whether this call did any: the last stage runs and still
// returns false. A solvable level checked with art takes five calls, four returning true and the
// fifth false. Calls after that change nothing and are not counted.
bool LevelCheckSteps::Step() {
  const levels::LevelFile& level = *_report.level;
  LevelReport& report = _report;
  const std::string& name = _name;
  switch (_next) {
    case Next::WinningOrder: {
      // A win condition no stacking can meet fails at once; searching its orders proves nothing more.
      std::vector<int> cycle;
      if (WinPairsContradict(_def, &cycle)) {
        report.solve = SolveLevel(_def, _limits);
        std::string chain;
        // A cycle listing parts a, b, a is written as "a above b above a".
        for (int part : cycle)
          chain += (chain.empty() ? "" : " above ") + level.parts[static_cast<size_t>(part)].id;
        report.errors.push_back(name + ": no winning fold order: the win condition contradicts itself (" +
                                chain + ")");
        _next = Next::Done;
        break;
      }
      // Kept as a member because the safe range and count stages run with these same options in
      // later calls.
      _everything = _limits;
      _everything.countOrders = true;
      _everything.checkSafeRange = true;
      report.solve = SolveWinningOrder(_def, _everything);
      _next = Next::SafeRange;
      break;
    }
    case Next::SafeRange:
      SolveSafeRange(_def, _everything, report.solve);
      _next = Next::Counts;
      break;
    case Next::Counts:
      SolveOrderCounts(_def, _everything, report.solve);
      // Range errors do not end the check: if a winning order exists its geometry is still
      // examined, so one report can hold both kinds.
      if (report.solve.ordersOverflow) {
        report.errors.push_back(name + ": sorting orders grow beyond the safe range in some fold order");
      }
      if (report.solve.overflowUnknown) {
        // The game's orders are 32-bit: a level that may wrap them is not shipped on a guess.
        report.errors.push_back(
            name + ": cannot prove that sorting orders stay in the safe range (the search stopped early)");
      }
      // Geometry is the default, overridden below when the verdict gives no winning order to fold
      // along.
      _next = Next::Geometry;
      if (report.solve.verdict == Verdict::Unknown) {
        report.errors.push_back(name +
                                ": unknown whether a winning fold order exists (the search stopped after " +
                                std::to_string(report.solve.statesExplored) + " states without finding one)");
        _next = Next::Done;
      } else if (report.solve.verdict == Verdict::Unsolvable) {
        report.errors.push_back(name + ": no winning fold order (" +
                                Plural(report.solve.ordersTried, "order", "orders") +
                                " tried: " + std::to_string(report.solve.lostOrders) + " lost, " +
                                std::to_string(report.solve.stuckOrders) + " stuck)");
        _next = Next::Done;
      }
      break;
    case Next::Geometry:
      for (const std::string& problem : CheckFoldGeometry(level, report.solve.winningGroups)) {
        report.errors.push_back(name + ": " + problem);
      }
      _next = _art ? Next::Art : Next::Done;
      break;
    case Next::Art: {
      std::vector<std::string> problems;
      report.art = MeasureArt(level, _contentDir, report.solve.winningGroups, problems);
      for (const std::string& problem : problems) report.errors.push_back(name + ": " + problem);
      _next = Next::Done;
      break;
    }
    case Next::Done:
      return false;
  }
  ++_steps;
  return _next != Next::Done;
}

// Moves the report out, which leaves the object spent; hence the rvalue qualifier.
LevelReport LevelCheckSteps::RunAll() && {
  while (Step()) {
  }
  return std::move(_report);
}

LevelReport CheckLevel(const std::filesystem::path& path, bool art, const SolveOptions& limits) {
  LevelReport report;
  report.path = path;
  levels::LevelLoadResult loaded = levels::LoadLevelFile(path);
  if (!loaded.ok()) {
    report.errors.push_back(loaded.error);
    return report;
  }
  report.level = std::move(loaded.level);
  // The content folder is two levels above the file: content/levels/lv3.json gives content. The
  // path is made absolute first because a bare "lv3.json" has no parent to climb to.
  return LevelCheckSteps(std::move(report), std::filesystem::absolute(path).parent_path().parent_path(), art,
                         limits)
      .RunAll();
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
  return LevelCheckSteps(std::move(report), contentDir, art, limits).RunAll();
}

// Arguments keep their order and duplicates stay: a file named directly and also through its
// folder is listed twice. A file given by name is taken whatever its extension.
std::vector<std::filesystem::path> CollectLevelFiles(const std::vector<std::filesystem::path>& args,
                                                     std::vector<std::string>& missing) {
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::path& arg : args) {
    std::error_code ec;
    if (std::filesystem::is_directory(arg, ec)) {
      std::vector<std::filesystem::path> found;
      // Subfolders are not entered. A folder that cannot be opened yields no entries and is then
      // reported as having no level files.
      for (const auto& entry : std::filesystem::directory_iterator(arg, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") found.push_back(entry.path());
      }
      if (found.empty()) missing.push_back(arg.string() + ": no level files (*.json) in this folder");
      // Directory order is unspecified, so sorting makes the list repeatable. It compares text, so
      // lv10.json comes before lv2.json.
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
