// Save and Test play. Both act on the verdict of the sheet on screen: pressed while its check
// runs, they wait for it (an edit in between calls them off). Test play hands the checked level
// to the level manager as a side level, so the main levels' progress is never touched; Save
// keeps the sheet in My levels only when the check passed it.
#include "editor/editor_screen.h"
#include "editor/my_levels.h"
#include "editor/verdict_text.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "level/game_manager.h"
#include "level/level_builder.h"
#include "level/level_file.h"
#include "level/level_framing.h"
#include "locale/language.h"

namespace editor {

bool EditorScreen::AwaitVerdict(AfterCheck then) {
  StartCheck();  // the sheet may have changed since the editor last showed it
  if (!IsChecking()) return false;
  _afterCheck = then;
  Say(Tr(TextKey::EditorWaitingForCheck));
  return true;
}

void EditorScreen::TestPlay() {
  if (!_model || AwaitVerdict(AfterCheck::TestPlay)) return;
  const EditorVerdict& verdict = _checked->verdict();
  if (!verdict.built || !verdict.winnable) {
    Say(TrName(TextKey::EditorNothingToPlay, WhyNotText(verdict, _model->Parts())));
    return;
  }
  PlayText(_checked->levelText(), Tr(TextKey::EditorTestPlay));
}

void EditorScreen::Save() {
  if (!_model || AwaitVerdict(AfterCheck::Save)) return;
  const EditorVerdict& verdict = _checked->verdict();
  if (!verdict.savable) {
    Say(TrName(TextKey::EditorNotSaved, WhyNotText(verdict, _model->Parts())));
    return;
  }
  std::string error;
  const int id = MyLevels::Save(_editingId, _model->Document(), _checked->levelText(), error);
  if (id == 0) {
    Say(TrName(TextKey::EditorNotSaved, error));
    return;
  }
  _editingId = id;
  Say(TrName(TextKey::EditorSaved, std::to_string(id)));
}

void EditorScreen::PlayText(const std::string& text, const std::string& label) {
  GameManager* manager = gameManager.get();
  if (!manager || manager->IsEnding()) return;
  levels::LevelLoadResult parsed = levels::ParseLevelFile(text, "my level");
  if (!parsed.ok()) {
    Say(TrName(TextKey::EditorNothingToPlay, Tr(TextKey::CheckOther)));
    eng::LogError("level editor: " + parsed.error);
    return;
  }
  if (eng::GameObject* old = _playTemplate.get()) world().Destroy(*old);
  eng::GameObject& dash = levels::BuildDashedLineTemplate(world());
  _playTemplate = levels::BuildLevelTemplate(world(), *parsed.level, "Editor Level", dash);
  ShowInPlaceOfLevel(false);
  _testing = true;
  manager->PlaySideLevel(*_playTemplate.get(), label, [] {});
  if (LevelFraming* frame = framing.get()) frame->FrameLevel(manager->Level());
}

}  // namespace editor
