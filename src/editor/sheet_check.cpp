/*
 * Runs the making and checking of a level as a small state machine: _next names the stage, and
 * each Step does one piece of it. A stage that fails records its problem in _verdict and ends the
 * run; problems found in the finished file go through Finish, which also closes a full run.
 */
#include "editor/sheet_check.h"

#include "engine/log.h"
#include "level/level_file.h"

namespace editor {
namespace {

// The name a sheet's problems are told under; the editor shows them without it.
const std::string kSheetName = "my level";

// One counter per thread, so checks running elsewhere do not add to a frame's count.
thread_local uint64_t stepsOnThisThread = 0;

}  // namespace

SheetCheck::SheetCheck(EditorSheet sheet, std::filesystem::path contentDir, uint64_t revision)
    : _sheet(std::move(sheet)), _contentDir(std::move(contentDir)), _revision(revision) {}

uint64_t SheetCheck::StepsOnThisThread() {
  return stepsOnThisThread;
}

bool SheetCheck::Step() {
  if (_done) return false;
  ++stepsOnThisThread;
  switch (_next) {
    case Next::Design:
      if (std::string problem = DesignSheet(_sheet, _design); !problem.empty()) {
        _verdict.problem = problem;
        _done = true;
        return false;
      }
      // DesignSheet has just accepted the sheet, so the base and the image are both there.
      _placer.emplace(_sheet.parts[0].rest, *_sheet.image);
      _next = Next::Place;
      return true;
    case Next::Place:
      // Still true on the turn that ends the search, as the writing is yet to come; an empty
      // result is turned into a problem there.
      if (!_placer->Step()) _next = Next::Write;
      return true;
    case Next::Write: {
      std::string text;
      if (std::string problem = WriteSheetLevel(_sheet, _design, _placer->Result(), text); !problem.empty()) {
        _verdict.problem = problem;
        _done = true;
        return false;
      }
      // Stays true even if the parse or the check then fails, and the text stays readable.
      _verdict.built = true;
      _levelText = std::move(text);
      _placer.reset();
      _next = Next::Parse;
      return true;
    }
    case Next::Parse: {
      level_tools::LevelReport report;
      report.path = kSheetName;
      levels::LevelLoadResult parsed = levels::ParseLevelFile(_levelText, kSheetName);
      if (!parsed.ok()) {
        report.errors.push_back(parsed.error);
        Finish(report);
        return false;
      }
      report.level = std::move(parsed.level);
      _check.emplace(std::move(report), _contentDir);
      _next = Next::Check;
      return true;
    }
    case Next::Check:
      break;
  }
  if (_check->Step()) return true;
  Finish(_check->report());
  return false;
}

void SheetCheck::Finish(const level_tools::LevelReport& report) {
  // A file that did not parse has no level in its report, so it cannot count as winnable.
  _verdict.winnable = report.level && report.solve.verdict == level_tools::Verdict::Solvable;
  _verdict.winningOrders = report.solve.winningOrders;
  _verdict.ordersTried = report.solve.ordersTried;
  if (!report.ok()) {
    _verdict.problem = report.errors.front();
    const std::string prefix = eng::QuoteForLog(kSheetName) + ": ";
    if (_verdict.problem.rfind(prefix, 0) == 0) _verdict.problem.erase(0, prefix.size());
  }
  _verdict.savable = report.ok() && _verdict.winnable;
  // Frees the working data, including this check's share of the image; the verdict and level text
  // remain for the caller.
  _check.reset();
  _design = {};
  _sheet = {};
  _done = true;
}

}  // namespace editor
