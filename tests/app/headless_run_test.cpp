// `creasely --headless` as a player's script would run it: the level it is given, played with
// scripted presses, the saved state in the data folder it is given, and a failing exit for a
// level that cannot be opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_process.h"

namespace {

const std::string kLevel = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/levels/lv1.json";

using game_test::GameRun;
using game_test::RunHeadlessGame;

TEST(HeadlessRun, PlaysTheGivenLevelWithTheGivenDataFolder) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("creasely_headless_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  struct Case {
    const char* name;
    std::string presses;
    const char* shown;
  } const cases[] = {{"left alone", "", "level in play"},
                     {"the flap pressed", "--press 1,0@5", "level passed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameRun run = RunHeadlessGame("--level '" + kLevel + "' --data-dir '" + data.string() +
                                        "' --frames 90 " + c.presses);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
  }
  EXPECT_TRUE(std::filesystem::exists(data / "preferences.sqlite3"));
  std::filesystem::remove_all(data);
}

TEST(HeadlessRun, ALevelThatCannotBeOpenedFailsTheRun) {
  const GameRun missing = RunHeadlessGame("--level /no/such/level.json --frames 2");
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.output.find("level.json"), std::string::npos) << missing.output;
  // It says what it does: it stops, and shows nothing instead.
  EXPECT_NE(missing.output.find("no level to play: the headless run stops"), std::string::npos)
      << missing.output;
  EXPECT_EQ(missing.output.find("sample sheet"), std::string::npos) << missing.output;
  const GameRun malformed =
      RunHeadlessGame("--level '" + std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/bad/malformed.json'");
  EXPECT_NE(malformed.status, 0);
}

}  // namespace
