// The editor's frame and input: opening over the game and closing back to it, the content it
// waits for, the pointer's strokes on the sheet (a tap moves a flap in the order, a drag cuts),
// the picture chosen, and the return from a test play. The rest of EditorScreen: its layout in
// editor_screen_layout.cpp, the verdict in editor_verdict_display.cpp, Save and Test play in
// editor_save_and_play.cpp, the My levels panel in editor_my_levels_panel.cpp.
#include "editor/editor_screen.h"

#include <algorithm>
#include <utility>

#include "common/ui_kit.h"
#include "editor/editor_sheet_view.h"
#include "engine/content_source.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "level/game_manager.h"
#include "level/level_framing.h"
#include "lib/paper_style.h"
#include "locale/language.h"

namespace editor {
namespace {

constexpr float kTapPixels = 24.0f;  // a stroke shorter than this is a tap

// Whether the content files are here; on a host that fetches them they are asked for (all at
// once, so they arrive together) and false until they are.
bool Fetched(const std::string& root, const std::vector<std::string>& files) {
  eng::ContentSource* source = eng::CurrentContentSource();
  if (!source) return true;
  bool all = true;
  for (const std::string& file : files) {
    if (!source->Request(root + "/" + file)) all = false;
  }
  return all;
}

}  // namespace

bool EditorScreen::Ready() {
  if (!_model) {
    if (!Fetched(contentRoot, {"pictures/index.txt"})) return false;
    _model = std::make_shared<LevelEditor>(contentRoot);
    if (!_model->Pictures().empty()) _wantedPicture = _model->Pictures().front();
  }
  if (_wantedPicture.empty()) return true;
  std::vector<std::string> files{"pictures/" + _wantedPicture + ".png"};
  for (int i = 0; i < level_tools::PaperStyleCount(); ++i)
    files.push_back("levels/paper/" + level_tools::PaperStyleAt(i).name + ".png");
  if (!Fetched(contentRoot, files)) return false;
  const std::string error = _model->SetPicture(_wantedPicture);
  _wantedPicture.clear();
  if (!error.empty()) Say(error);
  return true;
}

void EditorScreen::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(gameManager);
  visitor.Visit(framing);
  visitor.Visit(_canvas);
  visitor.Visit(_sheet);
  visitor.Visit(_labels);
  visitor.Visit(_list);
  visitor.Visit(_rows);
  visitor.Visit(_preview);
  visitor.Visit(_pictureName);
  visitor.Visit(_verdict);
  visitor.Visit(_status);
  visitor.Visit(_pageLabel);
  visitor.Visit(_thumbnail);
  visitor.Visit(_playTemplate);
}

bool EditorScreen::IsOpen() const {
  const eng::GameObject* canvas = _canvas.get();
  return canvas && canvas->activeSelf();
}

void EditorScreen::Open() {
  if (!_canvas.get() || IsOpen()) return;
  // A level being won finishes first.
  if (const GameManager* manager = gameManager.get(); manager && manager->IsEnding()) return;
  ShowInPlaceOfLevel(true);
  _shownPicture.clear();  // its name is told again, in the language now chosen
  if (Ready()) {
    Show();
  } else {
    Say(Tr(TextKey::EditorLoading));
  }
}

void EditorScreen::Close() {
  if (!IsOpen()) return;
  ShowInPlaceOfLevel(false);
  _dragging = false;
  if (GameManager* manager = gameManager.get()) {
    if (LevelFraming* frame = framing.get()) frame->FrameLevel(manager->Level());
  }
}

void EditorScreen::ShowInPlaceOfLevel(bool editor) {
  _canvas->SetActive(editor);
  _sheet->SetActive(editor);
  if (GameManager* manager = gameManager.get()) {
    if (eng::GameObject* level = manager->Level()) level->SetActive(!editor);
  }
}

void EditorScreen::Say(const std::string& text) {
  _message = text;
  if (eng::Text* status = _status.get()) status->text = text;
}

void EditorScreen::PressedSheet() {
  if (!IsOpen() || (_list.get() && _list->activeSelf())) return;
  _dragging = true;
  _dragFrom = world().input().pressPosition();
}

void EditorScreen::Update() {
  CollectCheck();
  if (_testing) {
    // The side level ended (won or left): the editor comes back over the main level.
    if (const GameManager* manager = gameManager.get(); !manager || !manager->IsSideLevel()) {
      _testing = false;
      ShowInPlaceOfLevel(true);
      Show();
    }
    return;
  }
  if (!IsOpen()) return;
  // Escape closes the panel on top, else the editor.
  if (world().input().GetKeyDown(eng::Key::Escape)) {
    if (_list.get() && _list->activeSelf()) {
      ShowMyLevels(false);
    } else {
      Close();
    }
    return;
  }
  if (!_model || !_wantedPicture.empty()) {
    if (!Ready()) return;
    Say(Tr(TextKey::EditorHowTo));
    Show();
  }
  StartCheck();
  FrameCamera();
  const eng::Input& input = world().input();
  if (_dragging && input.pointerWentUp()) {
    _dragging = false;
    Stroke(_dragFrom, input.pointerPosition());
  }
  // The line being drawn follows the pointer.
  if (eng::GameObject* preview = _preview.get()) {
    const bool shown = _dragging && input.pointerHeld();
    eng::LineRenderer* line = preview->GetComponent<eng::LineRenderer>();
    if (shown && line) {
      const eng::Camera& camera = world().camera();
      line->positions = {glm::vec3(camera.ScreenToWorld(_dragFrom), 0.0f),
                         glm::vec3(camera.ScreenToWorld(input.pointerPosition()), 0.0f)};
    }
    if (preview->activeSelf() != shown) preview->SetActive(shown);
  }
}

void EditorScreen::FrameCamera() {
  if (FrameSheetCamera(world(), *_canvas->GetComponent<eng::Canvas>(), kTopBar, kBottomBar)) ShowSheet();
}

void EditorScreen::Stroke(glm::vec2 fromScreen, glm::vec2 toScreen) {
  if (!_model) return;
  const eng::Camera& camera = world().camera();
  const glm::dvec2 a = camera.ScreenToWorld(fromScreen), b = camera.ScreenToWorld(toScreen);
  if (glm::length(toScreen - fromScreen) < kTapPixels) {
    const int part = _model->PartAt(a);
    if (part <= 0) {
      Say(Tr(TextKey::EditorTapHint));
      return;
    }
    _model->TapFlap(part);
    Say(FillSlot(Tr(TextKey::EditorFlapOrder, _model->Parts()[static_cast<size_t>(part)].order), 1,
                 FormatNumber(CurrentLanguage(), _model->FlapCount())));
  } else {
    const std::string refused = _model->Cut(a, b);
    Say(refused.empty() ? Tr(TextKey::EditorCutDone, _model->FlapCount())
                        : TrName(TextKey::EditorNotCut, refused));
  }
  Show();
}

void EditorScreen::NextPicture(int step) {
  if (!_model) return;
  const std::vector<std::string>& pictures = _model->Pictures();
  if (pictures.empty()) return;
  const int count = static_cast<int>(pictures.size());
  const int index = std::max(0, _model->PictureIndex());
  _wantedPicture = pictures[static_cast<size_t>(((index + step) % count + count) % count)];
  if (Ready()) Show();
}

void EditorScreen::Show() {
  if (!_model) return;
  StartCheck();
  if (_model->Picture() != _shownPicture) ShowPicture();
  ShowSheet();
  ShowVerdict();
}

void EditorScreen::ShowPicture() {
  _shownPicture = _model->Picture();
  // The pictures' file names are English words: the player reads the picture's place instead.
  if (eng::Text* name = _pictureName.get()) {
    const int index = _model->PictureIndex();
    name->text = index < 0 ? std::string()
                           : FillSlot(Tr(TextKey::EditorPictureOf, index + 1), 1,
                                      FormatNumber(CurrentLanguage(), std::ssize(_model->Pictures())));
  }
  if (eng::Image* thumb = _thumbnail.get()) {
    thumb->sprite = nullptr;
    if (_textures && !_shownPicture.empty()) {
      const std::string texture = _textures->Have("pictures/" + _shownPicture + ".png");
      if (!texture.empty()) thumb->sprite = eng::MakeRectSprite(texture, {1.0f, 1.0f});
    }
  }
}

void EditorScreen::ShowSheet() {
  eng::GameObject* sheet = _sheet.get();
  eng::GameObject* labels = _labels.get();
  if (!sheet || !labels) return;
  _preview = DrawSheet(world(), *sheet, *labels, *_canvas->GetComponent<eng::Canvas>(), *_model, _textures);
}

}  // namespace editor
