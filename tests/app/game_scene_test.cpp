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
