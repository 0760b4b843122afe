// The start-up and game scenes as the entry points compose them, headless.
#include <gtest/gtest.h>

#include "app/game_fixture.h"
#include "level/splash_manager.h"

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

eng::Button& ButtonNamed(game_test::Game& game, const std::string& name) {
  eng::GameObject* object = game.Find(name);
  EXPECT_NE(object, nullptr) << name;
  return *object->GetComponent<eng::Button>();
}

TEST(GameScene, TheSkipControlOpensItsPopupWhoseConfirmSkipsTheLevel) {
  eng::MemoryPreferences prefs;
  game_test::Game game(prefs);
  ASSERT_TRUE(game.RunUntilPlaying());
  game.Tap(ButtonNamed(game, "Skip Button"));
  eng::GameObject* popup = game.Find("Popup Skip Level");
  ASSERT_NE(popup, nullptr);
  game.Tap(*popup->FindChild("Panel")->FindChild("Confirm")->GetComponent<eng::Button>());
  EXPECT_EQ(game.manager()->CurrentLevel(), 2);
  EXPECT_EQ(prefs.GetInt("CurrentLevel", -1), 2);
  EXPECT_FALSE(popup->activeSelf());
}

}  // namespace
