// The editor's layout: its own canvas over the game, a top bar (the picture to use and the
// verdict line), a bottom bar (the status line and the pills: clear, test play, save, My
// levels, close), the press catcher between them that reaches the sheet, the layer of order
// labels, and the My levels panel with its paging. Every button calls the screen back through
// a reference, so a press after the screen is gone does nothing.
#include <algorithm>

#include "editor/editor_screen.h"
#include "editor/editor_widgets.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "locale/language.h"

namespace editor {
namespace {

constexpr int kEditorCanvasOrder = 50;  // above the game screen and its popups

}  // namespace

EditorScreen& EditorScreen::Build(eng::World& world, const ui::Textures& textures,
                                  const std::string& contentRoot) {
  eng::GameObject& root = world.CreateObject("Level Editor");
  EditorScreen& screen = root.AddComponent<EditorScreen>();
  screen.contentRoot = contentRoot;
  screen._textures = &textures;

  eng::GameObject& canvas = world.CreateObject("Editor Canvas");
  canvas.AddComponent<eng::Canvas>().sortingOrder = kEditorCanvasOrder;
  screen._canvas = canvas;
  eng::Ref<EditorScreen> self(&screen);

  // Presses between the bars reach the sheet; the bars, drawn later, take their own.
  eng::GameObject& area = ui::Child(canvas, "Editor Sheet Area");
  ui::Stretch(area);
  area.AddComponent<eng::Graphic>();
  area.AddComponent<EditorSheetArea>().screen = self;

  eng::GameObject& top = ui::Child(canvas, "Editor Top");
  eng::RectTransform& topRect = ui::Place(top, kTopAnchor, {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, kTopBar});
  topRect.anchorMin = {0.0f, 1.0f};
  topRect.anchorMax = {1.0f, 1.0f};
  topRect.sizeDelta = {0.0f, kTopBar};
  ui::AddImage(top, "", ui::kPaper);
  const float row = -ui::kSafeTop - ui::kTouchTarget * 0.5f;
  ui::RoundButton(top, "Editor Previous Picture", textures, "chevron_left", {0.0f, 1.0f},
                  {ui::kSideMargin + ui::kTouchTarget * 0.5f, row})
      .AddListener([self] {
        if (EditorScreen* s = self.get()) s->NextPicture(-1);
      });
  ui::RoundButton(top, "Editor Next Picture", textures, "chevron_right", {1.0f, 1.0f},
                  {-ui::kSideMargin - ui::kTouchTarget * 0.5f, row})
      .AddListener([self] {
        if (EditorScreen* s = self.get()) s->NextPicture(1);
      });
  eng::GameObject& thumb = ui::Child(top, "Editor Picture");
  ui::Place(thumb, kTopAnchor, {-150.0f, row}, {140.0f, 140.0f});
  screen._thumbnail = ui::AddImage(thumb, "", ui::kWhite, true);
  eng::GameObject& name = ui::Child(top, "Editor Picture Name");
  ui::Place(name, kTopAnchor, {90.0f, row}, {330.0f, 100.0f});
  screen._pictureName = ui::AddText(name, "", 48.0f, ui::kInk);
  eng::GameObject& verdict = ui::Child(top, "Editor Verdict");
  ui::Place(verdict, kTopAnchor, {0.0f, row - 200.0f}, {980.0f, 190.0f});
  screen._verdict = ui::AddText(verdict, "", 46.0f, ui::kInk);
  screen._verdict->wrap = true;  // a long finding takes two lines, at spaces or between CJK characters

  eng::GameObject& bottom = ui::Child(canvas, "Editor Bottom");
  eng::RectTransform& bottomRect =
      ui::Place(bottom, kBottomAnchor, {0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, kBottomBar});
  bottomRect.anchorMin = {0.0f, 0.0f};
  bottomRect.anchorMax = {1.0f, 0.0f};
  bottomRect.sizeDelta = {0.0f, kBottomBar};
  ui::AddImage(bottom, "", ui::kPaper);
  eng::GameObject& status = ui::Child(bottom, "Editor Status");
  ui::Place(status, {0.5f, 1.0f}, {0.0f, -80.0f}, {980.0f, 140.0f});
  screen._status = ui::AddText(status, "", 44.0f, ui::kSoftInk);
  screen._status->wrap = true;
  screen.Say(Tr(TextKey::EditorHowTo));
  const glm::vec2 pill{310.0f, 130.0f};
  const float upper = ui::kSafeBottom + 150.0f + 130.0f * 0.5f + 20.0f,
              lower = ui::kSafeBottom + 130.0f * 0.5f;
  Pill(bottom, "Editor Clear", textures, Tr(TextKey::EditorClear), kBottomAnchor, {-340.0f, upper}, pill)
      .AddListener([self] {
        if (EditorScreen* s = self.get(); s && s->_model) {
          s->_model->Clear();
          s->_editingId = 0;
          s->Show();
        }
      });
  Pill(bottom, "Editor Test Play", textures, Tr(TextKey::EditorTestPlay), kBottomAnchor, {0.0f, upper}, pill,
       ui::kAccent, ui::kOnAccent)
      .AddListener([self] {
        if (EditorScreen* s = self.get()) s->TestPlay();
      });
  Pill(bottom, "Editor Save", textures, Tr(TextKey::EditorSave), kBottomAnchor, {340.0f, upper}, pill)
      .AddListener([self] {
        if (EditorScreen* s = self.get()) s->Save();
      });
  Pill(bottom, "Editor My Levels", textures, Tr(TextKey::EditorMyLevels), kBottomAnchor, {-170.0f, lower},
       pill)
      .AddListener([self] {
        if (EditorScreen* s = self.get()) s->ShowMyLevels(true);
      });
  Pill(bottom, "Editor Close", textures, Tr(TextKey::A11yClose), kBottomAnchor, {170.0f, lower}, pill)
      .AddListener([self] {
        if (EditorScreen* s = self.get()) s->Close();
      });

  // Places in the fold order, over the flaps.
  eng::GameObject& labels = ui::Child(canvas, "Editor Order Labels");
  ui::Stretch(labels);
  screen._labels = labels;

  eng::GameObject& list =
      ui::Popup(canvas, "Editor My Levels Panel", textures, {1000.0f, 1240.0f}, Tr(TextKey::EditorMyLevels));
  screen._list = list;
  eng::GameObject& panel = ui::PanelOf(list);
  ui::CloseButton(list, textures).AddListener([self] {
    if (EditorScreen* s = self.get()) s->ShowMyLevels(false);
  });
  eng::GameObject& rows = ui::Child(panel, "Rows");
  ui::Stretch(rows);
  screen._rows = rows;
  Pill(panel, "Editor Newer", textures, Tr(TextKey::EditorNewer), kBottomAnchor, {-300.0f, 110.0f},
       {280.0f, 130.0f}, ui::kSoft)
      .AddListener([self] {
        if (EditorScreen* s = self.get()) {
          s->_page = std::max(0, s->_page - 1);
          s->ShowList();
        }
      });
  Pill(panel, "Editor Older", textures, Tr(TextKey::EditorOlder), kBottomAnchor, {300.0f, 110.0f},
       {280.0f, 130.0f}, ui::kSoft)
      .AddListener([self] {
        if (EditorScreen* s = self.get()) {
          ++s->_page;
          s->ShowList();
        }
      });
  eng::GameObject& page = ui::Child(panel, "Editor Page");
  ui::Place(page, kBottomAnchor, {0.0f, 110.0f}, {260.0f, 80.0f});
  screen._pageLabel = ui::AddText(page, "", 40.0f, ui::kSoftInk);
  list.SetActive(false);

  eng::GameObject& sheet = world.CreateObject("Editor Sheet");
  screen._sheet = sheet;
  canvas.SetActive(false);
  sheet.SetActive(false);
  return screen;
}

}  // namespace editor
