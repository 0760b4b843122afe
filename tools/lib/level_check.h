// The content check of one level file, as `creasely-levels check` runs it: the format (parse and
// validation, level_file.h), the fold orders (level_solver.h, through the game's own ordering
// arithmetic), the geometry along a winning order (level_geometry.h) and the art (level_art.h).
//
//   level_tools::LevelReport report = level_tools::CheckLevel("content/levels/lv3.json");
//   std::puts(report.Summary().c_str());   // "lv3.json: 2 groups, 2 fold orders tried, 1 winning"
//   if (!report.ok()) ...                   // malformed, unsolvable or geometrically unsound
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "level_art.h"
#include "level_solver.h"

namespace level_tools {

struct LevelReport {
  std::filesystem::path path;
  std::optional<levels::LevelFile> level;  // set when the file parsed
  SolveResult solve;
  std::vector<std::string> errors;  // any error fails the level
  std::vector<std::string> warnings;
  std::optional<ArtFigures> art;  // set when the art rules were measured

  bool ok() const { return errors.empty(); }
  std::string Summary() const;  // one line
};

// With `art`, also the art rules of level_art.h, on the level solved by the solver's winning
// order, with textures under the content folder above the file's folder. `limits` bounds the
// solver's searches (its maxStates and orderLimit; the check asks every question itself).
LevelReport CheckLevel(const std::filesystem::path& path, bool art = true, const SolveOptions& limits = {});
// The same check of a level file's text that is not (yet) a file, named `name` in its lines,
// its textures read under `contentDir`: the level editor's verdict.
LevelReport CheckLevelText(const std::string& text, const std::string& name,
                           const std::filesystem::path& contentDir, bool art = true,
                           const SolveOptions& limits = {});

// The check after the parse, one step at a time, for a caller that must not wait for all of
// it at once (the level editor checks a sheet while the player goes on): the search for a
// winning order, the safe range of the sorting orders, the order counts, the geometry, the
// art. CheckLevel and CheckLevelText run every step in turn; a report is the same either way.
//
//   level_tools::LevelCheckSteps check(std::move(parsedReport), contentDir);
//   while (check.Step()) { /* one step a turn */ }
//   const level_tools::LevelReport& report = check.report();
class LevelCheckSteps {
 public:
  // `report` holds the parsed level (`report.level`) and its name (`report.path`); a report
  // without a level has nothing left to check.
  LevelCheckSteps(LevelReport report, std::filesystem::path contentDir, bool art = true,
                  const SolveOptions& limits = {});

  // Runs the next step; true while steps are left.
  bool Step();
  bool Done() const { return _next == Next::Done; }
  int StepsRun() const { return _steps; }
  const LevelReport& report() const { return _report; }
  LevelReport RunAll() &&;

 private:
  enum class Next { WinningOrder, SafeRange, Counts, Geometry, Art, Done };
  LevelReport _report;
  std::filesystem::path _contentDir;
  bool _art = true;
  SolveOptions _limits, _everything;
  fold_rules::LevelDef _def;
  std::string _name;
  Next _next = Next::WinningOrder;
  int _steps = 0;
};

// Level files named by the arguments: files as given, folders by their *.json files (sorted).
// A folder without level files, or a missing path, is an entry of `missing`.
std::vector<std::filesystem::path> CollectLevelFiles(const std::vector<std::filesystem::path>& args,
                                                     std::vector<std::string>& missing);

}  // namespace level_tools
