// The start-up and game scenes as the entry points compose them, headless.
#include <gtest/gtest.h>

#include "app/game_fixture.h"
#include "engine/audio_source.h"
#include "engine/image.h"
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
