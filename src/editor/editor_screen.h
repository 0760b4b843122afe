// EditorScreen: the level editor on the game screen, opened from the last button of the
// settings row. Its own canvas over the game: a top bar (the picture to use, the verdict) and a bottom bar
// (clear, test-play, save, My levels, close); between them the sheet, drawn in the world. A drag across the
// paper cuts it (LevelEditor::Cut), a tap on a flap moves it later in the fold order; each flap shows its
// place in the order. Test-play hands the level to the level manager as a side level
// (GameManager::PlaySideLevel) and the editor comes back when it ends; the main levels' progress is never
// touched. Save keeps only what passes the check (MyLevels).
//
// The check of the sheet never runs on the frame of an edit: each change starts a SheetCheck
// on the VerdictRunner (a worker thread, or steps across frames where the build has no
// threads), and the verdict line reads "Checking..." until the check of the sheet on screen
// comes back; a result for an earlier state of the sheet is dropped. Save and Test play
// pressed meanwhile wait for that verdict, and act on it when it arrives (an edit in between
// calls them off).
//
// Escape closes the My levels panel, else the editor.
//
// The My levels panel lists the saved levels a page at a time, each with Play, Edit, Share (the
// level's link, logged whole and shown in part) and Delete.
//
// One class, a file a part: the frame and input here in editor_screen.cpp, the layout in
// editor_screen_layout.cpp, the sheet drawn by editor_sheet_view.h, the verdict in
// editor_verdict_display.cpp (its words in verdict_text.h), Save and Test play in
// editor_save_and_play.cpp, the panel in editor_my_levels_panel.cpp.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/level_editor.h"
#include "editor/my_levels.h"
#include "editor/sheet_check.h"
#include "editor/verdict_runner.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class Button;
class Canvas;
class GameObject;
class Image;
class Text;
class World;
}  // namespace eng

namespace ui {
class Textures;
}

class GameManager;
class LevelFraming;

namespace editor {

class EditorScreen : public eng::ComponentOf<EditorScreen> {
 public:
  static constexpr int kRowsPerPage = 5;
  static constexpr float kTopBar = 560.0f;     // canvas units, from the top
  static constexpr float kBottomBar = 580.0f;  // from the bottom

  eng::Ref<GameManager> gameManager;
  eng::Ref<LevelFraming> framing;
  std::string contentRoot;

  // Builds the editor's canvas (inactive) and this component on an object of its own.
  static EditorScreen& Build(eng::World& world, const ui::Textures& textures, const std::string& contentRoot);

  // Where the sheet checks run (made by MakeVerdictRunner when none is given).
  void UseVerdictRunner(std::unique_ptr<VerdictRunner> runner);

  void Open();
  void Close();
  bool IsOpen() const;
  // A stroke on the sheet between two screen points: a tap (a short one) or a cut.
  void Stroke(glm::vec2 fromScreen, glm::vec2 toScreen);
  void NextPicture(int step);
  void TestPlay();
  void Save();
  void ShowMyLevels(bool show);
  // Row actions of the My levels panel, by saved id.
  void PlaySaved(int id);
  void EditSaved(int id);
  void ShareSaved(int id);
  void DeleteSaved(int id);

  // Made when the editor first opens (a host that fetches content has the pictures by then).
  LevelEditor* model() { return _model.get(); }
  const std::string& message() const { return _message; }
  const std::string& lastLink() const { return _lastLink; }
  int editingId() const { return _editingId; }
  bool IsTestPlaying() const { return _testing; }
  // Whether the verdict of the sheet on screen is still to come.
  bool IsChecking() const;
  // The verdict of the sheet on screen, or null while it is checked.
  const EditorVerdict* verdict() const;
  // Called by the sheet's press catcher.
  void PressedSheet();

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Update() override;

 private:
  // editor_screen.cpp: what is shown, and the content it waits for.
  bool Ready();
  // The editor's canvas and sheet in place of the game's level, or the level back in theirs.
  void ShowInPlaceOfLevel(bool editor);
  void Show();
  // The picture's place among the pictures and its thumbnail, told once a picture is chosen.
  void ShowPicture();
  void ShowSheet();
  void FrameCamera();
  void Say(const std::string& text);

  // editor_verdict_display.cpp
  void StartCheck();
  void CollectCheck();
  void ShowVerdict();

  // editor_save_and_play.cpp
  enum class AfterCheck { Nothing, Save, TestPlay };
  // Starts the sheet's check; while it runs, `then` waits for its verdict and true is returned.
  bool AwaitVerdict(AfterCheck then);
  void PlayText(const std::string& text, const std::string& label);

  // editor_my_levels_panel.cpp
  void ShowList();
  // The saved level `id`, or none with a line on the status and in the log.
  std::optional<SavedLevel> LoadSaved(int id);

  std::shared_ptr<LevelEditor> _model;
  std::shared_ptr<VerdictRunner> _verdicts;
  uint64_t _startedRevision = 0;               // the state of the sheet whose check was started last
  std::shared_ptr<const SheetCheck> _checked;  // the finished check of the sheet on screen
  AfterCheck _afterCheck = AfterCheck::Nothing;
  const ui::Textures* _textures = nullptr;
  eng::ObjectRef _canvas, _sheet, _labels, _list, _rows, _preview;
  eng::Ref<eng::Text> _pictureName, _verdict, _status, _pageLabel;
  eng::Ref<eng::Image> _thumbnail;
  int _page = 0;
  std::string _wantedPicture;
  std::string _shownPicture;  // the picture the top bar tells of
  int _editingId = 0;
  bool _dragging = false;
  glm::vec2 _dragFrom{0.0f};
  bool _testing = false;
  std::string _message, _lastLink;
  eng::ObjectRef _playTemplate;
};

// The invisible press catcher over the sheet's area.
class EditorSheetArea : public eng::ComponentOf<EditorSheetArea> {
 public:
  eng::Ref<EditorScreen> screen;
  void OnPress() override {
    if (EditorScreen* s = screen.get()) s->PressedSheet();
  }
  void VisitRefs(eng::RefVisitor& visitor) override { visitor.Visit(screen); }
};

}  // namespace editor
