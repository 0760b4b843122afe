// The My levels panel: the saved levels a page at a time, newest first, each row with Play,
// Edit, Share and Delete. A damaged entry is named on the status line and left in the store.
#include <algorithm>
#include <iterator>

#include "editor/editor_screen.h"
#include "editor/editor_widgets.h"
#include "editor/my_levels.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/world.h"
#include "level/level_link.h"
#include "locale/language.h"

namespace editor {
namespace {

// A saved level as the player reads its name.
std::string MyLevelName(int id) {
  return TrName(TextKey::EditorMyLevel, std::to_string(id));
}

// A row's buttons, left to right; the first, Play, stands out.
struct RowAction {
  const char* name;  // the button is "Editor <name>"
  TextKey label;
  void (EditorScreen::*act)(int id);
};
constexpr RowAction kRowActions[] = {
    {"Play", TextKey::EditorPlay, &EditorScreen::PlaySaved},
    {"Edit", TextKey::EditorEdit, &EditorScreen::EditSaved},
    {"Share", TextKey::EditorShare, &EditorScreen::ShareSaved},
    {"Delete", TextKey::EditorDelete, &EditorScreen::DeleteSaved},
};

}  // namespace

void EditorScreen::ShowMyLevels(bool show) {
  if (eng::GameObject* list = _list.get()) list->SetActive(show);
  if (show) ShowList();
}

void EditorScreen::ShowList() {
  eng::GameObject* rows = _rows.get();
  if (!rows || !_textures) return;
  for (eng::GameObject* child : std::vector<eng::GameObject*>(rows->children())) world().Destroy(*child);
  std::vector<std::string> refused;
  const std::vector<SavedLevel> saved = MyLevels::List(&refused);
  const int pages = std::max(1, (static_cast<int>(saved.size()) + kRowsPerPage - 1) / kRowsPerPage);
  _page = std::clamp(_page, 0, pages - 1);
  if (eng::Text* page = _pageLabel.get())
    page->text = std::to_string(_page + 1) + " / " + std::to_string(pages);
  if (saved.empty()) {
    eng::GameObject& empty = ui::Child(*rows, "Editor No Levels");
    ui::Place(empty, kTopAnchor, {0.0f, -330.0f}, {900.0f, 160.0f});
    ui::AddText(empty, Tr(TextKey::EditorNoLevels), 48.0f, ui::kSoftInk);
  }
  eng::Ref<EditorScreen> self(this);
  for (int k = 0; k < kRowsPerPage; ++k) {
    const size_t index = static_cast<size_t>(_page * kRowsPerPage + k);
    if (index >= saved.size()) break;
    const SavedLevel& level = saved[index];
    const int id = level.id;
    eng::GameObject& row = ui::Child(*rows, "Editor Row " + std::to_string(id));
    ui::Place(row, kTopAnchor, {0.0f, -260.0f - 170.0f * static_cast<float>(k)}, {940.0f, 150.0f});
    eng::GameObject& name = ui::Child(row, "Name");
    ui::Place(name, {0.0f, 0.5f}, {110.0f, 0.0f}, {220.0f, 100.0f});
    ui::AddText(name, TrName(TextKey::LevelLabel, std::to_string(id)), 44.0f, ui::kInk);
    for (size_t b = 0; b < std::size(kRowActions); ++b) {
      const RowAction& action = kRowActions[b];
      eng::Button& button =
          Pill(row, std::string("Editor ") + action.name, *_textures, Tr(action.label), {0.0f, 0.5f},
               {310.0f + 172.0f * static_cast<float>(b), 0.0f}, {160.0f, 150.0f},
               b == 0 ? ui::kAccent : ui::kSoft, b == 0 ? ui::kOnAccent : ui::kInk);
      button.AddListener([self, id, act = action.act] {
        if (EditorScreen* s = self.get()) (s->*act)(id);
      });
    }
  }
  if (!refused.empty()) Say(Tr(TextKey::EditorSomeDamaged));
}

std::optional<SavedLevel> EditorScreen::LoadSaved(int id) {
  std::string error;
  std::optional<SavedLevel> level = MyLevels::Load(id, error);
  if (!level) {
    eng::LogWarning(error);
    Say(TrName(TextKey::EditorDamaged, std::to_string(id)));
  }
  return level;
}

void EditorScreen::PlaySaved(int id) {
  const std::optional<SavedLevel> level = LoadSaved(id);
  if (!level) return;
  ShowMyLevels(false);
  PlayText(level->levelText, MyLevelName(id));
}

void EditorScreen::EditSaved(int id) {
  if (!_model) return;
  const std::optional<SavedLevel> level = LoadSaved(id);
  if (!level) return;
  if (std::string problem = _model->Open(level->document); !problem.empty()) {
    // The editor is left with a clear sheet, a new level as after Clear.
    _editingId = 0;
    Show();
    Say(TrName(TextKey::EditorDamaged, std::to_string(id)));
    eng::LogWarning("my levels: " + level->name + " cannot be edited: " + problem);
    return;
  }
  _editingId = id;
  ShowMyLevels(false);
  Say(TrName(TextKey::EditorEditing, std::to_string(id)));
  Show();
}

void EditorScreen::ShareSaved(int id) {
  const std::optional<SavedLevel> level = LoadSaved(id);
  if (!level) return;
  _lastLink = levels::MakeLevelLink(level->levelText);
  eng::LogInfo("share link of " + level->name + ": " + _lastLink);
  // A link is one long word: the line shows the start of its level part, the log holds it whole.
  const size_t fragment = std::min(_lastLink.find('#'), _lastLink.size());
  Say(FillSlot(TrName(TextKey::EditorLinkOf, std::to_string(id)), 1, _lastLink.substr(fragment, 24) + "..."));
}

void EditorScreen::DeleteSaved(int id) {
  MyLevels::Delete(id);
  if (_editingId == id) _editingId = 0;
  Say(TrName(TextKey::EditorDeleted, std::to_string(id)));
  ShowList();
}

}  // namespace editor
