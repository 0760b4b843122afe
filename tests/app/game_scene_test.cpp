// The start-up and game scenes as the entry points compose them, headless.
#include <gtest/gtest.h>

#include "app/game_fixture.h"
#include "engine/audio_source.h"
#include "engine/image.h"
#include "level/scene_index.h"
#include "level/splash_manager.h"
#include "settings/music_manager.h"
#include "settings/sound_manager.h"
#include "settings/ui_manager.h"

namespace {

TEST(GameScene, OpensOnTheSavedLevelAfterTheSplash) {
  eng::MemoryPreferences prefs;
  prefs.SetInt("CurrentLevel", 4);
  game_test::Game game(prefs);
  ASSERT_NE(game.Get<SplashManager>(), nullptr);
  ASSERT_TRUE(game.RunUntilPlaying());
  EXPECT_EQ(game.Get<SplashManager>(), nullptr);
  EXPECT_EQ(game.manager()->CurrentLevel(), 4);
}

// Start-up as the desktop window runs it: the game scene's files are read ahead from the
// splash's first frame, so the scene change takes no frame of its own. The splash's wait ends
// in frame K, the game scene replaces it at the end of K, and frame K + 1 is the first drawn
// with the game: its level takes presses there, not a frame later.
TEST(GameScene, TheLevelTakesPressesInTheFrameAfterTheSplashsWaitEnds) {
  eng::MemoryPreferences prefs;
  game_test::Game game(prefs);
  game.platform().StepFrame();
  ASSERT_NE(game.Get<SplashManager>(), nullptr);
  const double waitEnds = game.world().time() + SplashManager::FIRST_DELAY;
  game.world().PrepareSceneAhead(static_cast<int>(SCENE_INDEX::Gameplay));

  uint64_t changeFrame = 0;
  while (game.world().activeScene() != static_cast<int>(SCENE_INDEX::Gameplay) && game.world().time() < 2.0) {
    const bool waitOver = game.world().time() + 1e-6 >= waitEnds;
    EXPECT_FALSE(waitOver) << "the splash still shows after its wait, at " << game.world().time() << " s";
    game.platform().StepFrame();
    changeFrame = game.world().frameCount();
  }
  ASSERT_EQ(game.world().activeScene(), static_cast<int>(SCENE_INDEX::Gameplay));
  EXPECT_GE(game.world().time() + 1e-6, waitEnds) << "the game scene came before the splash's wait ended";
  EXPECT_EQ(game.controller(), nullptr) << "the level is built when the game scene starts, in the next frame";

  const uint64_t drawn = game.platform().framesPresented();
  game.platform().StepFrame();
  ASSERT_EQ(game.world().frameCount(), changeFrame + 1);
  EXPECT_EQ(game.platform().framesPresented(), drawn + 1) << "the first game frame is drawn";
  EXPECT_FALSE(game.platform().lastPresented().world.empty()) << "and shows the level";
  const GameController* controller = game.controller();
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->IsCoroutineAllow()) << "the level takes presses in its first frame";
  EXPECT_FALSE(controller->IsPassed());
}

}  // namespace

namespace {

TEST(GameScene, TheSkipControlOpensItsPopupWhoseConfirmSkipsTheLevel) {
  eng::MemoryPreferences prefs;
  game_test::Game game(prefs);
  ASSERT_TRUE(game.RunUntilPlaying());
  eng::GameObject* skipObject = game.Find("Skip Button");
  ASSERT_NE(skipObject, nullptr);
  eng::Button* skip = skipObject->GetComponent<eng::Button>();
  ASSERT_NE(skip, nullptr);
  game.Tap(*skip);
  eng::GameObject* popup = game.Find("Popup Skip Level");
  ASSERT_NE(popup, nullptr);
  eng::Button* confirm = game_test::Game::ButtonUnder(*popup, "Confirm");
  ASSERT_NE(confirm, nullptr);
  game.Tap(*confirm);
  EXPECT_EQ(game.CurrentLevel(), 2);
  EXPECT_EQ(prefs.GetInt("CurrentLevel", -1), 2);
  EXPECT_FALSE(popup->activeSelf());
}

}  // namespace

namespace {

TEST(GameScene, TheManagersHoldTheShippedSoundsAndMusicAndTheButtonsSwitchThem) {
  eng::MemoryPreferences prefs;
  game_test::Game game(prefs);
  ASSERT_TRUE(game.RunUntilPlaying());
  eng::GameObject* managers = game.Find("Game Manager");
  ASSERT_NE(managers, nullptr);
  const SoundManager* sound = managers->GetComponent<SoundManager>();
  ASSERT_NE(sound, nullptr);
  for (const eng::AudioClipPtr& clip : {sound->foldSound, sound->unfoldSound, sound->successSound}) {
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->samples.empty()) << "effects are decoded ahead";
  }
  const MusicManager* music = managers->GetComponent<MusicManager>();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->clips.size(), 11u);
  ASSERT_NE(MusicManager::AudioSrc(), nullptr);
  EXPECT_TRUE(MusicManager::AudioSrc()->IsPlaying()) << "a fresh install plays track 0";
  EXPECT_EQ(music->SourceClipPath(), music->clips[0]);

  // The music button: its icon turns off at once, the music stops, the switch is saved, and
  // one light impact acknowledges it.
  UIManager* settings = game.Get<UIManager>();
  ASSERT_NE(settings, nullptr);
  game.haptics.Clear();
  game.Tap(*settings->musicToggle);
  EXPECT_EQ(UIManager::IconImage(*settings->musicToggle)->texture(), "ui/icons/music_off.png");
  EXPECT_FALSE(MusicManager::AudioSrc()->IsPlaying());
  EXPECT_EQ(prefs.GetInt("MusicEnable", -1), 0);
  EXPECT_EQ(game.haptics.played(), (std::vector<host::HapticPattern>{host::HapticPattern::LightImpact}));
}

}  // namespace
