// A fresh install played as a player would: levels 1 to 8 by real presses from the solver's
// winning sequences, the rating popup answered with four stars at level 6, and then a new
// process of the game that starts on level 9 from the same data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_fixture.h"
#include "app/game_process.h"
#include "engine/image.h"
#include "host/store_review.h"
#include "level/popup_rate.h"
#include "platform/headless/data_dir.h"
#include "platform/sqlite/sqlite_preferences.h"
#include "shop/new_music_panel.h"

namespace {

TEST(Scenario, AFreshInstallPlaysEightLevelsRatesAtSixAndResumesOnNine) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("creasely_scenario_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  {
    std::unique_ptr<eng::SqlitePreferences> store =
        eng::SqlitePreferences::Open(eng::PreferencesFilePath(data.string()));
    ASSERT_NE(store, nullptr);
    game_test::Game game(*store);
    ASSERT_TRUE(game.RunUntilPlaying());
    PopupRate* rate = game.Get<PopupRate>();
    ASSERT_NE(rate, nullptr);
    for (int level = 1; level <= 8; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      ASSERT_EQ(game.CurrentLevel(), level);
      EXPECT_EQ(store->GetInt("CurrentLevel", -1), level);
      EXPECT_EQ(rate->gameObject().activeSelf(), level == 6)
          << "the rating popup opens on arriving at 6 only";
      if (level == 6) {
        // Four stars, then the confirm control: the store page opens through the stand-in.
        eng::GameObject& panel = *rate->gameObject().FindChild("Panel");
        game.Tap(*panel.FindChild("Star 4")->GetComponent<eng::Button>());
        EXPECT_EQ(rate->NumStar(), 4);
        game.Tap(*panel.FindChild("Confirm")->GetComponent<eng::Button>());
        EXPECT_FALSE(rate->gameObject().activeSelf());
        EXPECT_EQ(game.opener.opened(), (std::vector<std::string>{host::StorePageAddress()}));
      }
      ASSERT_TRUE(game.PlaySolution());
      ASSERT_GE(game.RunUntil([&] { return game.CurrentLevel() == level + 1; }, 200), 0)
          << "the end-of-level sequence did not move on";
      // Leaving level 7 offers track 1 (the shop's scenario takes it; here it is declined).
      NewMusicPanel* offer = game.Get<NewMusicPanel>();
      ASSERT_NE(offer, nullptr);
      game.Run(1);
      EXPECT_EQ(offer->gameObject().activeSelf(), level == 7);
      if (level == 7) {
        game.Tap(*offer->cancelButton);
        EXPECT_FALSE(offer->gameObject().activeSelf());
        EXPECT_EQ(store->GetInt("Track1Status", -1), 0);
      }
    }
    EXPECT_EQ(store->GetInt("CurrentLevel", -1), 9);
    EXPECT_EQ(game.opener.opened().size(), 1u);
  }
  // A new process on the same data folder starts where the player left.
  const game_test::GameRun resumed =
      game_test::RunHeadlessGame("--data-dir '" + data.string() + "' --frames 60");
  EXPECT_EQ(resumed.status, 0) << resumed.output;
  EXPECT_NE(resumed.output.find("level 9 in play"), std::string::npos) << resumed.output;
  std::filesystem::remove_all(data);
}

}  // namespace
