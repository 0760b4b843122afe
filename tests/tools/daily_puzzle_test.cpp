// The puzzle of the day: made from the date alone, the same bytes for one date on every
// platform this suite runs on (the pinned fingerprint is checked natively and in wasm), another
// level the next day, and one the game reads and the solver wins.
#include "../../tools/lib/daily_puzzle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../../tools/lib/level_model.h"
#include "../../tools/lib/level_solver.h"
#include "level/level_file.h"

namespace {

const std::string kContent = std::string(CREASELY_SOURCE_DIR) + "/content";

TEST(DailyPuzzle, DatesCountDaysFromTheEpoch) {
  const struct {
    int64_t year;
    int month, day;
    int64_t days;
    int weekday;  // Monday 0
  } cases[] = {{1970, 1, 1, 0, 3},     {1969, 12, 31, -1, 2},    {2000, 2, 29, 11016, 1},
               {2000, 3, 1, 11017, 2}, {2026, 12, 25, 20812, 4}, {2100, 3, 1, 47541, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    EXPECT_EQ(level_tools::DaysFromCivil(c.year, c.month, c.day), c.days);
    EXPECT_EQ(level_tools::Weekday(c.days), c.weekday);
  }
}

TEST(DailyPuzzle, OneDateGivesOneLevelEverywhereAndTheNextDayAnother) {
  const int64_t day = level_tools::DaysFromCivil(2026, 12, 25);
  const level_tools::DailyPuzzle today = level_tools::MakeDailyPuzzle(day, kContent);
  ASSERT_TRUE(today.ok()) << today.error;
  std::printf("day %lld: %s, like level %d, fingerprint %016llx, %zu bytes\n", static_cast<long long>(day),
              today.picture.c_str(), today.recipeLevel,
              static_cast<unsigned long long>(level_tools::Fingerprint(today.text)), today.text.size());
  EXPECT_EQ(level_tools::Fingerprint(today.text), 0xcbc2022ca1a135cbull);
  const level_tools::DailyPuzzle again = level_tools::MakeDailyPuzzle(day, kContent);
  EXPECT_EQ(again.text, today.text);
  const level_tools::DailyPuzzle tomorrow = level_tools::MakeDailyPuzzle(day + 1, kContent);
  ASSERT_TRUE(tomorrow.ok()) << tomorrow.error;
  EXPECT_NE(tomorrow.text, today.text);
  EXPECT_GT(tomorrow.recipeLevel, today.recipeLevel) << "Saturday is harder than Friday";

  const levels::LevelLoadResult parsed = levels::ParseLevelFile(today.text, "daily.json");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  level_tools::SolveOptions counting;
  counting.countOrders = true;
  const level_tools::SolveResult solved =
      level_tools::SolveLevel(level_tools::MakeLevelDef(*parsed.level), counting);
  EXPECT_EQ(solved.verdict, level_tools::Verdict::Solvable);
  EXPECT_LT(solved.winningOrders, solved.ordersTried) << "some fold orders lose";
}

}  // namespace
