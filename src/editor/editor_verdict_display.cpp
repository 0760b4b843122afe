// The verdict of the sheet on screen. Each change of the sheet starts its check on the
// VerdictRunner; once a frame the finished check is collected, and kept only when it is of the
// sheet still on screen. Until then the verdict line reads "Checking..."; then it tells the
// verdict, and what waited for it (Save, Test play) goes ahead.
#include <algorithm>
#include <utility>

#include "common/ui_kit.h"
#include "editor/editor_screen.h"
#include "editor/verdict_text.h"
#include "engine/text.h"
#include "locale/language.h"

namespace editor {

void EditorScreen::UseVerdictRunner(std::unique_ptr<VerdictRunner> runner) {
  _verdicts = std::move(runner);
  _startedRevision = 0;  // the new runner has nothing of ours: check the sheet again
  _checked.reset();
}

bool EditorScreen::IsChecking() const {
  return _model && (!_checked || _checked->revision() != _model->Revision());
}

const EditorVerdict* EditorScreen::verdict() const {
  return IsChecking() || !_checked ? nullptr : &_checked->verdict();
}

void EditorScreen::StartCheck() {
  if (!_model || _startedRevision == _model->Revision()) return;
  if (!_verdicts) _verdicts = MakeVerdictRunner();
  _startedRevision = _model->Revision();
  _checked.reset();
  _afterCheck = AfterCheck::Nothing;  // what waited was for the sheet before this change
  _verdicts->Start(std::make_unique<SheetCheck>(_model->Sheet(), _model->ContentDir(), _startedRevision));
}

void EditorScreen::CollectCheck() {
  if (!_verdicts || !_model) return;
  std::unique_ptr<SheetCheck> done = _verdicts->Collect();
  if (!done) return;
  if (done->revision() != _model->Revision()) return;  // an earlier state of the sheet
  _checked = std::move(done);
  ShowVerdict();
  const AfterCheck after = std::exchange(_afterCheck, AfterCheck::Nothing);
  if (after == AfterCheck::Save) Save();
  if (after == AfterCheck::TestPlay) TestPlay();
}

void EditorScreen::ShowVerdict() {
  if (IsChecking()) {
    if (eng::Text* text = _verdict.get()) {
      text->text = Tr(TextKey::EditorChecking);
      text->color = ui::kSoftInk;
    }
    return;
  }
  const EditorVerdict& verdict = _checked->verdict();
  if (eng::Text* text = _verdict.get()) {
    text->text = VerdictLine(verdict, _model->Parts());
    text->color = verdict.savable ? glm::vec4{0.16f, 0.50f, 0.28f, 1.0f} : ui::kInk;
  }
}

}  // namespace editor
