// SheetCheck: the verdict of one sheet, made a step at a time so that no frame has to wait for
// all of it. The steps: the sheet's fold design, the picture's place on the base (one candidate
// centre a step), the level file (the tools' writer), its parse, then the steps of the tools'
// check (level_check.h: the winning order, the safe range, the order counts, the
// geometry, the art). The check keeps its own copy of the sheet, so it may run on another
// thread, or across frames, while the editor takes the next edit; `revision` says which state
// of the editor it belongs to.
//
//   editor::SheetCheck check(editor.Sheet(), editor.ContentDir(), editor.Revision());
//   while (check.Step()) { /* one step a turn */ }
//   if (check.revision() == editor.Revision()) Show(check.verdict());  // else it is stale
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "editor/level_editor.h"
#include "lib/level_check.h"
#include "lib/level_generator.h"

namespace editor {

class SheetCheck {
 public:
  SheetCheck(EditorSheet sheet, std::filesystem::path contentDir, uint64_t revision);

  // Runs the next step; true while steps are left.
  bool Step();
  bool Done() const { return _done; }
  uint64_t revision() const { return _revision; }
  // Complete once Done().
  const EditorVerdict& verdict() const { return _verdict; }
  const std::string& levelText() const { return _levelText; }

  // Steps run on the calling thread since it started: what a frame spent on checks is the
  // difference across it.
  static uint64_t StepsOnThisThread();

 private:
  void Finish(const level_tools::LevelReport& report);

  EditorSheet _sheet;
  std::filesystem::path _contentDir;
  uint64_t _revision = 0;
  enum class Next { Design, Place, Write, Parse, Check };
  Next _next = Next::Design;
  bool _done = false;
  level_tools::FoldDesign _design;
  std::optional<level_tools::PicturePlacer> _placer;
  std::optional<level_tools::LevelCheckSteps> _check;
  EditorVerdict _verdict;
  std::string _levelText;
};

}  // namespace editor
