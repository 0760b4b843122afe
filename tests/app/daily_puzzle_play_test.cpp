// The puzzle of the day in the whole game: opened from its button on the game screen, won by
// real taps, counted in the streak, and left for the main level, whose progress it never
// touches; a host still fetching what the puzzle needs makes the button wait, not fail.
#include <gtest/gtest.h>

#include <string>

#include "../../tools/lib/touch_solution.h"
#include "app/game_fixture.h"
#include "engine/text.h"
#include "level/daily_puzzle_control.h"
#include "level/daily_streak.h"
#include "level/level_file.h"
#include "locale/language.h"

namespace {

constexpr int kChristmas2026 = 20812;  // days since 1970-01-01

eng::Button& DailyButton(game_test::Game& game) {
  eng::GameObject* object = game.Find("Daily Button");
  EXPECT_NE(object, nullptr);
  return *object->GetComponent<eng::Button>();
}

std::string Shown(game_test::Game& game, const char* name) {
  eng::GameObject* object = game.Find(name);
  if (object && object->FindChild("Label")) object = object->FindChild("Label");
  const eng::Text* text = object ? object->GetComponent<eng::Text>() : nullptr;
  return text ? text->text : "(none)";
}

// Wins the daily level in play by a winning order a finger can play.
::testing::AssertionResult WinDaily(game_test::Game& game, eng::Preferences& store) {
  const levels::LevelLoadResult level =
      levels::ParseLevelFile(store.GetString(DailyPuzzleControl::LEVEL_TEXT_KEY, ""), "daily.json");
  if (!level.ok()) return ::testing::AssertionFailure() << level.error;
  const level_tools::TouchSolution solved = level_tools::SolveByTouch(*level.level);
  if (!solved.found) return ::testing::AssertionFailure() << "no solution a finger can play";
  GameController* controller = game.controller();
  if (!controller) return ::testing::AssertionFailure() << "no level in play";
  game.Run(1);
  for (int index : solved.presses) {
    const std::string failed = game.TapPart(*controller->partList.at(static_cast<size_t>(index)).get());
    if (!failed.empty()) return ::testing::AssertionFailure() << "part " << index << ": " << failed;
  }
  game.Run(1);  // the win test runs in the frame after the last fold
  return controller->IsPassed() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "not won";
}

TEST(DailyPuzzlePlay, OpensFromItsButtonIsWonCountsTheStreakAndGivesTheMainLevelBack) {
  eng::MemoryPreferences store;
  store.SetInt("CurrentLevel", 4);
  game_test::Game game(store);
  ASSERT_TRUE(game.RunUntilPlaying());
  DailyPuzzleControl* daily = game.Get<DailyPuzzleControl>();
  ASSERT_NE(daily, nullptr);
  int today = kChristmas2026;
  daily->today = [&today] { return today; };
  game.Run(1);
  EXPECT_EQ(Shown(game, "Daily Button"), "Daily");

  for (int day : {kChristmas2026, kChristmas2026 + 1}) {
    SCOPED_TRACE("day " + std::to_string(day));
    today = day;
    const GameController* mainLevel = game.controller();
    game.Tap(DailyButton(game));
    ASSERT_NE(game.controller(), mainLevel) << "the day's level took the main level's place";
    EXPECT_TRUE(game.manager()->IsSideLevel());
    EXPECT_EQ(Shown(game, "Level Label"), Tr(TextKey::DailyLevelLabel));
    EXPECT_EQ(store.GetInt(DailyPuzzleControl::LEVEL_DAY_KEY, 0), day);
    ASSERT_TRUE(WinDaily(game, store));
    game.Run(1);
    EXPECT_EQ(store.GetInt(DailyStreak::STREAK_KEY, 0), day - kChristmas2026 + 1);
    EXPECT_EQ(Shown(game, "Daily Button"), day == kChristmas2026 ? "Daily \xC2\xB7 1" : "Daily \xC2\xB7 2");
    // After the end sequence the main level is back, as it was.
    ASSERT_GE(game.RunUntil(
                  [&] { return game.manager() && !game.manager()->IsSideLevel() && game.controller(); }, 300),
              0);
    EXPECT_EQ(game.manager()->CurrentLevel(), 4);
    EXPECT_EQ(Shown(game, "Level Label"), "Level 4");
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 4);
  }
  // A day missed: the streak has lapsed.
  today = kChristmas2026 + 3;
  game.Run(1);
  EXPECT_EQ(Shown(game, "Daily Button"), "Daily");
  EXPECT_EQ(DailyStreak::Best(), 2);
}

TEST(DailyPuzzlePlay, AHostStillFetchingMakesTheButtonWaitThenOpens) {
  eng::MemoryPreferences store;
  game_test::Game game(store);
  ASSERT_TRUE(game.RunUntilPlaying());
  DailyPuzzleControl* daily = game.Get<DailyPuzzleControl>();
  ASSERT_NE(daily, nullptr);
  daily->today = [] { return kChristmas2026; };
  int asked = 0;
  const auto real = daily->maker;
  daily->maker = [&asked, real](int day) {
    if (++asked < 4) return DailyLevelMade{true, "", ""};
    return real(day);
  };
  game.Tap(DailyButton(game));
  EXPECT_TRUE(daily->IsWaiting());
  EXPECT_FALSE(game.manager()->IsSideLevel());
  ASSERT_GE(game.RunUntil([&] { return game.manager() && game.manager()->IsSideLevel(); }, 20), 0);
  EXPECT_EQ(asked, 4);
  EXPECT_FALSE(daily->IsWaiting());
}

TEST(DailyPuzzlePlay, AKeptLevelTheReaderRefusesIsMadeAgain) {
  eng::MemoryPreferences store;
  store.SetInt(DailyPuzzleControl::LEVEL_DAY_KEY, kChristmas2026);
  store.SetString(DailyPuzzleControl::LEVEL_TEXT_KEY,
                  "{\"format\": \"creasely-level\", \"version\": 2, \"parts\": [");
  game_test::Game game(store);
  ASSERT_TRUE(game.RunUntilPlaying());
  DailyPuzzleControl* daily = game.Get<DailyPuzzleControl>();
  ASSERT_NE(daily, nullptr);
  daily->today = [] { return kChristmas2026; };
  game.Tap(DailyButton(game));
  EXPECT_TRUE(game.manager()->IsSideLevel());
  EXPECT_TRUE(levels::ParseLevelFile(store.GetString(DailyPuzzleControl::LEVEL_TEXT_KEY, ""), "kept").ok());
}

}  // namespace

TEST(DailyStreak, CountsDaysInARow) {
  eng::MemoryPreferences store;
  eng::SetCurrentPreferences(&store);
  const struct {
    int wonDay;
    int streak;  // after the win
    int best;
  } wins[] = {
      {100, 1, 1}, {100, 1, 1},              // the same day twice counts once
      {101, 2, 2}, {102, 3, 3}, {99, 3, 3},  // a clock set back changes nothing
      {105, 1, 3},                           // days missed: it starts again
      {106, 2, 3},
  };
  for (const auto& w : wins) {
    SCOPED_TRACE("day " + std::to_string(w.wonDay));
    EXPECT_EQ(DailyStreak::RecordWin(w.wonDay), w.streak);
    EXPECT_EQ(DailyStreak::Best(), w.best);
  }
  EXPECT_TRUE(DailyStreak::WonOn(106));
  EXPECT_FALSE(DailyStreak::WonOn(105));
  EXPECT_EQ(DailyStreak::Current(106), 2);
  EXPECT_EQ(DailyStreak::Current(107), 2) << "today not yet played: the streak stands";
  EXPECT_EQ(DailyStreak::Current(108), 0) << "a day missed";
  EXPECT_EQ(store.GetInt("CurrentLevel", -1), -1) << "the main levels' keys are not touched";
  eng::SetCurrentPreferences(nullptr);
}
