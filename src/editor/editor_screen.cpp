#include "editor/editor_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/ui_kit.h"
#include "editor/my_levels.h"
#include "editor/verdict_text.h"
#include "engine/button.h"
#include "engine/content_source.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "level/game_manager.h"
#include "level/level_builder.h"
#include "level/level_file.h"
#include "level/level_framing.h"
#include "level/level_link.h"
#include "lib/paper_style.h"
#include "locale/language.h"

namespace editor {
namespace {

constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr float kTapPixels = 24.0f;           // a stroke shorter than this is a tap
constexpr glm::vec2 kSheetReach{5.6f, 7.2f};  // world units the sheet needs, with a margin
constexpr glm::vec4 kBaseColour{0.97f, 0.95f, 0.90f, 1.0f};
constexpr glm::vec4 kFlapColour{1.0f, 0.86f, 0.74f, 1.0f};
constexpr glm::vec4 kEdgeColour{0.36f, 0.37f, 0.45f, 1.0f};
constexpr int kEditorCanvasOrder = 50;  // above the game screen and its popups

// A saved level as the player reads its name.
std::string MyLevelName(int id) {
  return TrName(TextKey::EditorMyLevel, std::to_string(id));
}

eng::Button& Pill(eng::GameObject& parent, const std::string& name, const ui::Textures& textures,
                  const std::string& label, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                  glm::vec4 colour = ui::kCard, glm::vec4 ink = ui::kInk) {
  eng::Button& button =
      ui::PillButton(parent, name, textures, "", label, anchor, position, size, colour, ink);
  if (eng::GameObject* text = button.gameObject().FindChild("Label")) {
    if (eng::Text* t = text->GetComponent<eng::Text>()) t->fontSize = std::min(t->fontSize, 50.0f);
  }
  return button;
}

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
  eng::RectTransform& topRect = ui::Place(top, kTop, {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, kTopBar});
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
  ui::Place(thumb, kTop, {-150.0f, row}, {140.0f, 140.0f});
  screen._thumbnail = ui::AddImage(thumb, "", ui::kWhite, true);
  eng::GameObject& name = ui::Child(top, "Editor Picture Name");
  ui::Place(name, kTop, {90.0f, row}, {330.0f, 100.0f});
  screen._pictureName = ui::AddText(name, "", 48.0f, ui::kInk);
  eng::GameObject& verdict = ui::Child(top, "Editor Verdict");
  ui::Place(verdict, kTop, {0.0f, row - 200.0f}, {980.0f, 190.0f});
  screen._verdict = ui::AddText(verdict, "", 46.0f, ui::kInk);
  screen._verdict->wrap = true;  // a long finding takes two lines, at spaces or between CJK characters

  eng::GameObject& bottom = ui::Child(canvas, "Editor Bottom");
  eng::RectTransform& bottomRect =
      ui::Place(bottom, kBottom, {0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, kBottomBar});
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
  Pill(bottom, "Editor Clear", textures, Tr(TextKey::EditorClear), kBottom, {-340.0f, upper}, pill)
      .AddListener([self] {
        if (EditorScreen* s = self.get(); s && s->_model) {
          s->_model->Clear();
          s->_editingId = 0;
          s->Show();
        }
      });
  Pill(bottom, "Editor Test Play", textures, Tr(TextKey::EditorTestPlay), kBottom, {0.0f, upper}, pill,
       ui::kAccent, ui::kOnAccent)
      .AddListener([self] {
        if (EditorScreen* s = self.get()) s->TestPlay();
      });
  Pill(bottom, "Editor Save", textures, Tr(TextKey::EditorSave), kBottom, {340.0f, upper}, pill)
      .AddListener([self] {
        if (EditorScreen* s = self.get()) s->Save();
      });
  Pill(bottom, "Editor My Levels", textures, Tr(TextKey::EditorMyLevels), kBottom, {-170.0f, lower}, pill)
      .AddListener([self] {
        if (EditorScreen* s = self.get()) s->ShowMyLevels(true);
      });
  Pill(bottom, "Editor Close", textures, Tr(TextKey::A11yClose), kBottom, {170.0f, lower}, pill)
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
  Pill(panel, "Editor Newer", textures, Tr(TextKey::EditorNewer), kBottom, {-300.0f, 110.0f},
       {280.0f, 130.0f}, ui::kSoft)
      .AddListener([self] {
        if (EditorScreen* s = self.get()) {
          s->_page = std::max(0, s->_page - 1);
          s->ShowList();
        }
      });
  Pill(panel, "Editor Older", textures, Tr(TextKey::EditorOlder), kBottom, {300.0f, 110.0f}, {280.0f, 130.0f},
       ui::kSoft)
      .AddListener([self] {
        if (EditorScreen* s = self.get()) {
          ++s->_page;
          s->ShowList();
        }
      });
  eng::GameObject& page = ui::Child(panel, "Editor Page");
  ui::Place(page, kBottom, {0.0f, 110.0f}, {260.0f, 80.0f});
  screen._pageLabel = ui::AddText(page, "", 40.0f, ui::kSoftInk);
  list.SetActive(false);

  eng::GameObject& sheet = world.CreateObject("Editor Sheet");
  screen._sheet = sheet;
  canvas.SetActive(false);
  sheet.SetActive(false);
  return screen;
}

bool EditorScreen::IsOpen() const {
  const eng::GameObject* canvas = _canvas.get();
  return canvas && canvas->activeSelf();
}

void EditorScreen::Open() {
  if (!_canvas.get() || IsOpen()) return;
  if (GameManager* manager = gameManager.get()) {
    if (manager->IsEnding()) return;  // a level being won finishes first
    if (eng::GameObject* level = manager->Level()) level->SetActive(false);
  }
  _canvas->SetActive(true);
  _sheet->SetActive(true);
  if (Ready()) {
    Show();
  } else {
    Say(Tr(TextKey::EditorLoading));
  }
}

void EditorScreen::Close() {
  if (!IsOpen()) return;
  _canvas->SetActive(false);
  _sheet->SetActive(false);
  _dragging = false;
  if (GameManager* manager = gameManager.get()) {
    if (eng::GameObject* level = manager->Level()) level->SetActive(true);
    if (LevelFraming* frame = framing.get()) frame->FrameLevel(manager->Level());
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
    GameManager* manager = gameManager.get();
    if (!manager || !manager->IsSideLevel()) {
      _testing = false;
      if (GameManager* m = gameManager.get()) {
        if (eng::GameObject* level = m->Level()) level->SetActive(false);
      }
      _canvas->SetActive(true);
      _sheet->SetActive(true);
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
  const eng::Canvas* canvas = _canvas->GetComponent<eng::Canvas>();
  eng::Camera& camera = world().camera();
  const float scale = world().ui().ScaleFactor(*canvas);
  const glm::vec2 size = world().ui().CanvasSize(*canvas);
  const glm::vec2 free{size.x * scale, std::max(1.0f, (size.y - kTopBar - kBottomBar) * scale)};
  const float unitsPerPixel = std::max(kSheetReach.x / free.x, kSheetReach.y / free.y);
  if (std::fabs(camera.UnitsPerPixel() - unitsPerPixel) > 1e-7f) camera.SetUnitsPerPixel(unitsPerPixel);
  // World 0 at the middle of the free area.
  const float lift = (kBottomBar - kTopBar) * 0.5f * scale * unitsPerPixel;
  const glm::vec2 centre{0.0f, -lift};
  if (camera.center != centre) {
    camera.center = centre;
    ShowSheet();
  }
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
  const auto at = std::find(pictures.begin(), pictures.end(), _model->Picture());
  const int count = static_cast<int>(pictures.size());
  const int index = at == pictures.end() ? 0 : static_cast<int>(at - pictures.begin());
  _wantedPicture = pictures[static_cast<size_t>(((index + step) % count + count) % count)];
  if (Ready()) Show();
}

void EditorScreen::Show() {
  if (!_model) return;
  StartCheck();
  ShowSheet();
  ShowVerdict();
}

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

void EditorScreen::ShowSheet() {
  eng::World& w = world();
  eng::GameObject* sheet = _sheet.get();
  eng::GameObject* labels = _labels.get();
  if (!sheet || !labels) return;
  for (eng::GameObject* child : std::vector<eng::GameObject*>(sheet->children())) w.Destroy(*child);
  for (eng::GameObject* child : std::vector<eng::GameObject*>(labels->children())) w.Destroy(*child);
  const std::vector<EditorPart>& parts = _model->Parts();
  const eng::Canvas& canvas = *_canvas->GetComponent<eng::Canvas>();
  for (size_t i = 0; i < parts.size(); ++i) {
    const EditorPart& part = parts[i];
    std::vector<glm::vec2> outline;
    for (const glm::dvec2& p : part.rest) outline.emplace_back(p);
    eng::GameObject& face = w.CreateObject("Editor Part " + std::to_string(i), sheet);
    auto& renderer = face.AddComponent<eng::SpriteRenderer>();
    renderer.sprite = eng::MakePolygonSprite("", outline, {-3.0f, -4.0f, 3.0f, 4.0f});
    renderer.color = i == 0 ? kBaseColour : kFlapColour;
    renderer.SetSortingLayer("Paper");
    eng::GameObject& edge = w.CreateObject("Editor Edge " + std::to_string(i), sheet);
    auto& line = edge.AddComponent<eng::LineRenderer>();
    for (const glm::vec2& p : outline) line.positions.emplace_back(p, 0.0f);
    line.positions.emplace_back(outline.front(), 0.0f);
    line.width = 0.03f;
    line.color = kEdgeColour;
    if (i == 0) continue;
    // The fold line, and the flap's place in the order at its middle.
    eng::GameObject& fold = w.CreateObject("Editor Fold " + std::to_string(i), sheet);
    auto& foldLine = fold.AddComponent<eng::LineRenderer>();
    foldLine.positions = {glm::vec3(glm::vec2(part.hinge.from), 0.0f),
                          glm::vec3(glm::vec2(part.hinge.to), 0.0f)};
    foldLine.width = 0.06f;
    foldLine.color = ui::kAccent;
    foldLine.sortingOrder = 1;
    glm::dvec2 middle{0.0};
    for (const glm::dvec2& p : part.rest) middle += p;
    middle /= static_cast<double>(part.rest.size());
    const glm::vec2 at = w.ui().ScreenToCanvas(canvas, w.camera().WorldToScreen(glm::vec2(middle)));
    eng::GameObject& label = ui::Child(*labels, "Editor Order " + std::to_string(i));
    ui::Place(label, {0.0f, 0.0f}, at, {120.0f, 90.0f});
    ui::AddText(label, std::to_string(part.order), 64.0f, ui::kInk);
  }
  // The picture at the middle of the base, as a guide to where it will lie.
  const level_tools::Polygon& base = parts[0].rest;
  const glm::vec2 lo = glm::vec2(level_tools::BoxMin(base)), hi = glm::vec2(level_tools::BoxMax(base));
  if (!_model->Picture().empty() && _textures) {
    const std::string texture = _textures->Have("pictures/" + _model->Picture() + ".png");
    if (!texture.empty()) {
      eng::GameObject& picture = w.CreateObject("Editor Guide Picture", sheet);
      const float side = std::min(hi.x - lo.x, hi.y - lo.y) * 0.8f;
      picture.transform().SetLocalPosition({(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, 0.0f});
      auto& renderer = picture.AddComponent<eng::SpriteRenderer>();
      renderer.sprite = eng::MakeRectSprite(texture, {side, side});
      renderer.color = {1.0f, 1.0f, 1.0f, 0.55f};
      renderer.SetSortingLayer("Image");
    }
  }
  eng::GameObject& preview = w.CreateObject("Editor Stroke", sheet);
  auto& stroke = preview.AddComponent<eng::LineRenderer>();
  stroke.width = 0.05f;
  stroke.color = ui::kAccent;
  stroke.sortingLayer = 5;
  preview.SetActive(false);
  _preview = preview;
}

void EditorScreen::ShowVerdict() {
  // The pictures' file names are English words: the player reads the picture's place instead.
  if (eng::Text* name = _pictureName.get()) {
    const std::vector<std::string>& pictures = _model->Pictures();
    const auto at = std::find(pictures.begin(), pictures.end(), _model->Picture());
    name->text = at == pictures.end() ? std::string()
                                      : FillSlot(Tr(TextKey::EditorPictureOf, (at - pictures.begin()) + 1), 1,
                                                 FormatNumber(CurrentLanguage(), std::ssize(pictures)));
  }
  if (eng::Image* thumb = _thumbnail.get()) {
    thumb->sprite = nullptr;
    if (_textures && !_model->Picture().empty()) {
      const std::string texture = _textures->Have("pictures/" + _model->Picture() + ".png");
      if (!texture.empty()) thumb->sprite = eng::MakeRectSprite(texture, {1.0f, 1.0f});
    }
  }
  if (IsChecking()) {
    if (eng::Text* text = _verdict.get()) {
      text->text = Tr(TextKey::EditorChecking);
      text->color = ui::kSoftInk;
    }
    return;
  }
  const EditorVerdict& verdict = _checked->verdict();
  const auto won = static_cast<int64_t>(verdict.winningOrders);
  const std::string problem = ProblemText(verdict.problem, _model->Parts());
  std::string line;
  if (!verdict.built) {
    line = problem;
  } else if (verdict.savable) {
    line = FillSlot(Tr(TextKey::EditorWinnable, won), 1,
                    FormatNumber(CurrentLanguage(), static_cast<int64_t>(verdict.ordersTried)));
  } else if (verdict.winnable) {
    line = FillSlot(Tr(TextKey::EditorWinnableBut, won), 1, problem);
  } else {
    line = TrName(TextKey::EditorNotWinnable, problem.empty() ? Tr(TextKey::CheckNoWin) : problem);
  }
  if (eng::Text* text = _verdict.get()) {
    text->text = line;
    text->color = verdict.savable ? glm::vec4{0.16f, 0.50f, 0.28f, 1.0f} : ui::kInk;
  }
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
  _canvas->SetActive(false);
  _sheet->SetActive(false);
  if (eng::GameObject* level = manager->Level()) level->SetActive(true);
  _testing = true;
  manager->PlaySideLevel(*_playTemplate.get(), label, [] {});
  if (LevelFraming* frame = framing.get()) frame->FrameLevel(manager->Level());
}

bool EditorScreen::AwaitVerdict(AfterCheck then) {
  StartCheck();  // the sheet may have changed since the editor last showed it
  if (!IsChecking()) return false;
  _afterCheck = then;
  Say(Tr(TextKey::EditorWaitingForCheck));
  return true;
}

std::string EditorScreen::WhyNot(const EditorVerdict& verdict) const {
  return verdict.problem.empty() ? Tr(TextKey::CheckNoWin) : ProblemText(verdict.problem, _model->Parts());
}

void EditorScreen::TestPlay() {
  if (!_model || AwaitVerdict(AfterCheck::TestPlay)) return;
  const EditorVerdict& verdict = _checked->verdict();
  if (!verdict.built || !verdict.winnable) {
    Say(TrName(TextKey::EditorNothingToPlay, WhyNot(verdict)));
    return;
  }
  PlayText(_checked->levelText(), Tr(TextKey::EditorTestPlay));
}

void EditorScreen::Save() {
  if (!_model || AwaitVerdict(AfterCheck::Save)) return;
  const EditorVerdict& verdict = _checked->verdict();
  if (!verdict.savable) {
    Say(TrName(TextKey::EditorNotSaved, WhyNot(verdict)));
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
  _pageIds.clear();
  if (eng::Text* page = _pageLabel.get())
    page->text = std::to_string(_page + 1) + " / " + std::to_string(pages);
  if (saved.empty()) {
    eng::GameObject& empty = ui::Child(*rows, "Editor No Levels");
    ui::Place(empty, kTop, {0.0f, -330.0f}, {900.0f, 160.0f});
    ui::AddText(empty, Tr(TextKey::EditorNoLevels), 48.0f, ui::kSoftInk);
  }
  eng::Ref<EditorScreen> self(this);
  for (int k = 0; k < kRowsPerPage; ++k) {
    const size_t index = static_cast<size_t>(_page * kRowsPerPage + k);
    if (index >= saved.size()) break;
    const SavedLevel& level = saved[index];
    const int id = level.id;
    _pageIds.push_back(id);
    eng::GameObject& row = ui::Child(*rows, "Editor Row " + std::to_string(id));
    ui::Place(row, kTop, {0.0f, -260.0f - 170.0f * static_cast<float>(k)}, {940.0f, 150.0f});
    eng::GameObject& name = ui::Child(row, "Name");
    ui::Place(name, {0.0f, 0.5f}, {110.0f, 0.0f}, {220.0f, 100.0f});
    ui::AddText(name, TrName(TextKey::LevelLabel, std::to_string(id)), 44.0f, ui::kInk);
    const char* names[] = {"Play", "Edit", "Share", "Delete"};
    const TextKey labels[] = {TextKey::EditorPlay, TextKey::EditorEdit, TextKey::EditorShare,
                              TextKey::EditorDelete};
    for (int b = 0; b < 4; ++b) {
      eng::Button& button =
          Pill(row, std::string("Editor ") + names[b], *_textures, Tr(labels[b]), {0.0f, 0.5f},
               {310.0f + 172.0f * static_cast<float>(b), 0.0f}, {160.0f, 150.0f},
               b == 0 ? ui::kAccent : ui::kSoft, b == 0 ? ui::kOnAccent : ui::kInk);
      button.AddListener([self, id, b] {
        EditorScreen* s = self.get();
        if (!s) return;
        if (b == 0) s->PlaySaved(id);
        if (b == 1) s->EditSaved(id);
        if (b == 2) s->ShareSaved(id);
        if (b == 3) s->DeleteSaved(id);
      });
    }
  }
  if (!refused.empty()) Say(Tr(TextKey::EditorSomeDamaged));
}

void EditorScreen::PlaySaved(int id) {
  std::string error;
  const std::optional<SavedLevel> level = MyLevels::Load(id, error);
  if (!level) {
    eng::LogWarning(error);
    Say(TrName(TextKey::EditorDamaged, std::to_string(id)));
    return;
  }
  ShowMyLevels(false);
  PlayText(level->levelText, MyLevelName(id));
}

void EditorScreen::EditSaved(int id) {
  if (!_model) return;
  std::string error;
  const std::optional<SavedLevel> level = MyLevels::Load(id, error);
  if (!level) {
    eng::LogWarning(error);
    Say(TrName(TextKey::EditorDamaged, std::to_string(id)));
    return;
  }
  if (std::string problem = _model->Open(level->document); !problem.empty()) {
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
  std::string error;
  const std::optional<SavedLevel> level = MyLevels::Load(id, error);
  if (!level) {
    eng::LogWarning(error);
    Say(TrName(TextKey::EditorDamaged, std::to_string(id)));
    return;
  }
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
