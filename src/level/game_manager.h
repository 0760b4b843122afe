// GameManager: the hub of the game scene, on the object named "Game Manager" together with
// HapticManager, SoundManager and MusicManager. Its jobs live in a file each: start and frame
// step in game_manager.cpp, building and moving on in level_progression.cpp, the end-of-level
// sequence in end_sequence.cpp, the popups and offers it opens in screen_reactions.cpp.
//
// At start it reads the saved level and builds it from its template, "Prefabs/Level/Lv" + n.
// Each frame, in this order, it
//   1. takes a win reported by the level's GameController (once per level): the block panel
//      covers the screen, the success haptic and sound play, the end-of-level sequence and the
//      confetti start;
//   2. advances one level at once when the space key went down;
//   3. shows the no-internet popup when the host reports no reachability and hides it when
//      reachability returns; the player may close it and play on offline, and it shows again
//      at the next loss.
// The end-of-level sequence runs on the tweener's clock: the paper rises to y 0.5 in 0.2 s and
// falls to y -10 turning half a turn by 1.0 s; the picture copy grows by 0.15, settles by
// -0.05, +0.05, -0.05 (ending at 0.75 s), glides to (0, 0.5) by 1.0 s and holds still until
// 2.0 s, when NextLevel runs. Each level built is handed to the LevelFraming on the same object,
// which frames the camera on it. The picture inside the level shows, with its gray shadow, from
// the win on. While the sequence plays the next level's file and picture are read ahead.
//
// NextLevel ends the level in play at once (also from the space key and the skip popup),
// builds the next one, saves its number, refreshes the progress bar while levels carry
// progress (1 to 105), opens the offer of the level left when it is an unlock level, and opens
// the rating popup on arriving at level 6. Each call advances exactly one level: the steps of a
// sequence whose level has already been left do nothing. On a host whose content arrives after
// start (the web page) a level is built only once its file and pictures are there: until then
// the level in play stays, and calls made meanwhile do not add a second advance.
//
// A number without a template folds back by steps of 190 onto one that exists; a number that
// folds below 1 without finding one (a gap in the templates) is reported and level 1's
// template stands in. When the scene says where the templates end (`lastTemplate`, the N of a
// run 1..N), a number far above N goes straight to the first of its fold-backs at or below N,
// so a number in the billions costs as few look-ups as one just past N; unknown, the search
// gives up after MAX_FOLD_LOOKUPS look-ups. The number in play stays at INT_MAX once it gets there; a
// stored number below 1 starts level 1 with one warning.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "fold/game_controller.h"

namespace eng {
class ParticleBurst;
class TweenHandle;
class Text;
}  // namespace eng

class HapticManager;
class NewMusicPanel;
class NewThemesPanel;
class ProgressBarManager;
class SoundManager;

class GameManager : public eng::ComponentOf<GameManager> {
 public:
  static constexpr int LAST_UNLOCK_LEVEL = 105;
  static constexpr int LEVEL_FOLD_BACK = 190;
  static constexpr int RATE_LEVEL = 6;
  static constexpr int MAX_FOLD_LOOKUPS = 64;      // template look-ups when lastTemplate is not known
  static constexpr float SEQUENCE_SECONDS = 2.0f;  // from the win to NextLevel
  static constexpr const char* LEVEL_RESOURCE_PREFIX = "Prefabs/Level/Lv";
  static constexpr const char* IMAGE_OBJECT_NAME = "Image";

 private:
  eng::ObjectRef _lv;
  eng::ObjectRef _img;
  eng::ObjectRef _imgClone;
  eng::Ref<GameController> _gameController;
  eng::ObjectRef _lvTrans;        // the object whose transform the sequence moves: _lv
  eng::ObjectRef _imgCloneTrans;  // likewise _imgClone

 public:
  eng::Ref<eng::Text> levelLabel;
  eng::Ref<eng::ParticleBurst> confetti;
  eng::ObjectRef blockPanel;
  eng::ObjectRef popupRate;
  eng::ObjectRef popupNoInternet;
  eng::ObjectRef grayShadow;  // a template carrying a sprite mask
  eng::Ref<ProgressBarManager> progressBarManager;
  eng::Ref<NewThemesPanel> newThemesPanel;
  eng::Ref<NewMusicPanel> newMusicPanel;
  // The highest template number of the run 1..N the scene's templates form; 0 when not known.
  int lastTemplate = 0;

 private:
  bool _coroutineAllow = true;
  bool _hasUnlockContentLevel = true;
  int _currentLevel = 1;
  eng::Ref<HapticManager> _hapticManager;
  eng::Ref<SoundManager> _soundManager;

 public:
  static constexpr std::array<int, 5> unlockThemesLevels{21, 42, 63, 84, 105};
  static constexpr std::array<int, 10> unlockMusicLevels{7, 14, 28, 35, 49, 56, 70, 77, 91, 98};

  void NextLevel();
  // The no-internet popup's close control: play goes on offline; the popup shows again the next
  // time the device goes offline.
  void CloseNoInternetPopup();
  // True while the level to build next waits for its content (a host that fetches files).
  bool IsWaitingForLevel() const { return _waitingForLevel; }

  // A level from outside the main run (the puzzle of the day, a level a link carried): it takes
  // the place of the level in play, labelled `label`, and plays the same end sequence; when
  // that sequence ends (or NextLevel is called) the main level comes back as it was. Nothing of
  // the main run is saved or advanced by it. `onWon` runs once, at its win.
  void PlaySideLevel(eng::GameObject& levelTemplate, const std::string& label, std::function<void()> onWon);
  bool IsSideLevel() const { return _sideLevel; }

  // Where the search for index's template starts: index itself when `lastTemplate` is 0 or
  // index lies within MAX_FOLD_LOOKUPS steps of 190 above it; beyond, the first of index,
  // index - 190, ... that is at most `lastTemplate` (below 1 when none is). Exact for any int.
  static int FoldBackStart(int index, int lastTemplate);

  int CurrentLevel() const { return _currentLevel; }
  bool IsEnding() const { return !_coroutineAllow; }
  eng::GameObject* Level() const { return _lv.get(); }
  eng::GameObject* ImageClone() const { return _imgClone.get(); }
  GameController* Controller() const { return _gameController.get(); }
  // The template number the level in play was built from.
  int TemplateNumber() const { return _templateNumber; }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  // The frame step's parts: the win (once per level) starts the end-of-level sequence; the
  // no-internet popup follows the host's reachability.
  void TakeWin();
  void ShowConnectivity();
  void SpawnLevel(int index);
  // The level in play becomes an instance of `levelTemplate` (null: none), framed.
  void BuildLevel(eng::GameObject* levelTemplate);
  void DestroyLevel();
  // The template number `index` folds back to: the first of index, index - 190, ... that has a
  // template; 0 when none has.
  int FindTemplate(int index);
  // Starts reading the next level's file and picture while the sequence plays.
  void ReadAheadNextLevel();
  // True when the template `index` folds back to can be built now. Asking reads it ahead, and a
  // host that fetches content starts fetching what it still lacks.
  bool LevelReady(int index);
  // Builds `index` (or, with `advance`, moves on to it) once its content is at hand.
  eng::Routine BuildWhenReady(int index, bool advance);
  // NextLevel's steps, run at once or once the next level's content has arrived.
  void AdvanceLevel();
  // The offer of new content for the level just left: a theme offer at each level of
  // unlockThemesLevels, a track offer at each of unlockMusicLevels, prepared and then shown.
  void OpenOffersFor(int levelLeft);
  // The rating popup opens on arriving at RATE_LEVEL.
  void OpenRatingPopupOn(int levelArrived);

  void NextLevelAnim1();
  void NextLevelAnim2_1();
  void NextLevelAnim2_2();
  void NextLevelAnim2_3();
  void NextLevelAnim3_2();
  void NextLevelAnim4_2();
  // Runs `step` when the tween completes, unless the level it belongs to has been left.
  void Then(eng::TweenHandle tween, void (GameManager::*step)());
  // The sequence of a level without a picture: NextLevel after `seconds`, unless left already.
  eng::Routine NextLevelAfter(float seconds, eng::ObjectRef level);

  int _templateNumber = 0;
  bool _waitingForLevel = false;
  bool _noInternetClosed = false;  // closed by the player while offline; cleared when back online
  bool _sideLevel = false;
  std::function<void()> _sideLevelWon;
};
