// The solver and the geometry check: fold orders counted through the game's own arithmetic.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "../../tools/lib/level_check.h"
#include "../../tools/lib/level_geometry.h"
#include "../../tools/lib/level_model.h"
#include "../../tools/lib/level_solver.h"
#include "level/level_file.h"

namespace {

const std::string kFixtures = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/";

levels::LevelFile Load(const std::string& relative) {
  levels::LevelLoadResult r = levels::LoadLevelFile(kFixtures + relative);
  EXPECT_TRUE(r.ok()) << r.error;
  return r.ok() ? std::move(*r.level) : levels::LevelFile{};
}

std::vector<std::string> PressIds(const levels::LevelFile& level, const std::vector<int>& presses) {
  std::vector<std::string> ids;
  for (int p : presses) ids.push_back(level.parts[static_cast<size_t>(p)].id);
  return ids;
}

struct FixtureCase {
  const char* file;
  uint64_t tried;
  uint64_t winning;
  uint64_t lost;
  std::vector<std::string> presses;  // the first winning order in group-index order
};

class SolverOnFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(SolverOnFixture, CountsOrdersAndFindsAWinningSequence) {
  const FixtureCase& c = GetParam();
  const levels::LevelFile level = Load(c.file);
  const fold_rules::LevelDef def = level_tools::MakeLevelDef(level);
  const level_tools::SolveResult r = level_tools::SolveLevel(def);
  EXPECT_EQ(r.ordersTried, c.tried);
  EXPECT_EQ(r.winningOrders, c.winning);
  EXPECT_EQ(r.lostOrders, c.lost);
  EXPECT_EQ(r.stuckOrders, 0u);
  EXPECT_FALSE(r.truncated);
  EXPECT_EQ(PressIds(level, r.winningPresses), c.presses);
  if (c.winning == 0) return;
  // Replaying the presses through the shared model wins.
  fold_rules::PuzzleState state(def);
  for (int part : r.winningPresses) {
    const int group = state.GroupForPress(part);
    ASSERT_GE(group, 0);
    state.Fold(group);
  }
  EXPECT_TRUE(state.IsComplete());
  EXPECT_TRUE(state.IsWon());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SolverOnFixture,
    ::testing::Values(FixtureCase{"levels/lv1.json", 1, 1, 0, {"flap"}},
                      // Right first puts the left flap above it: only left, right wins.
                      FixtureCase{"levels/lv2.json", 2, 1, 1, {"left", "right"}},
                      // The flap waits for its sub-flap; a press on the flap first does nothing.
                      FixtureCase{"levels/lv3.json", 1, 1, 0, {"sub", "flap"}},
                      // Three flaps in any order (6), then the top; the bottom must come before
                      // the right for right above bottom.
                      FixtureCase{"levels/lv4.json", 6, 3, 3, {"left", "bottom", "right", "top"}},
                      FixtureCase{"levels/lv5.json", 2, 2, 0, {"left", "right"}},
                      FixtureCase{"levels/odd_win.json", 2, 2, 0, {"left", "right"}},
                      FixtureCase{"bad/unsolvable.json", 2, 0, 2, {}}),
    [](const auto& param) {
      std::string name = param.param.file;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// Small models built directly, for what the fixtures do not show.
TEST(Solver, ExploresPressesNotLists) {
  // Two groups with no prerequisites, the second holding only a part of the first: a press on
  // "a" folds the first listed group, so the second can only come after it.
  fold_rules::LevelDef def;
  def.startOrders = {0, 1, 2};
  def.groups = {{{1, 2}, {}, {}, {0}}, {{1}, {}, {}, {0}}};
  const level_tools::SolveResult r = level_tools::SolveLevel(def);
  EXPECT_EQ(r.ordersTried, 1u);
  EXPECT_EQ(r.winningGroups, (std::vector<int>{0, 1}));
}

TEST(Solver, CountsStuckOrdersAndOrderOverflow) {
  // Groups that wait for each other: no press folds anything.
  fold_rules::LevelDef cycle;
  cycle.startOrders = {0, 1, 2};
  cycle.groups = {{{1}, {1}, {1}, {}}, {{2}, {0}, {0}, {}}};
  const level_tools::SolveResult stuck = level_tools::SolveLevel(cycle);
  EXPECT_EQ(stuck.ordersTried, 1u);
  EXPECT_EQ(stuck.stuckOrders, 1u);
  EXPECT_EQ(stuck.winningOrders, 0u);
  EXPECT_TRUE(stuck.winningPresses.empty());

  const fold_rules::LevelDef lv2 = level_tools::MakeLevelDef(Load("levels/lv2.json"));
  level_tools::SolveOptions tight;
  tight.orderLimit = 5;  // the right flap reaches 7 when folded second
  EXPECT_TRUE(level_tools::SolveLevel(lv2, tight).ordersOverflow);
  EXPECT_FALSE(level_tools::SolveLevel(lv2).ordersOverflow);
}

TEST(Solver, StopsAtTheStateLimit) {
  const fold_rules::LevelDef lv4 = level_tools::MakeLevelDef(Load("levels/lv4.json"));
  level_tools::SolveOptions small;
  small.maxStates = 2;
  const level_tools::SolveResult r = level_tools::SolveLevel(lv4, small);
  EXPECT_TRUE(r.truncated);
  EXPECT_LE(r.statesExplored, 2u);
  EXPECT_LT(r.ordersTried, 6u);
}

TEST(FoldGeometry, FollowsPartsThroughEarlierFolds) {
  levels::LevelFile level = Load("levels/lv3.json");
  EXPECT_TRUE(level_tools::CheckFoldGeometry(level, {0, 1}).empty());
  // A sub-flap wider than the flap: folded over x = 1.2 it reaches past x = 0, so the flap's
  // fold about x = 0 would carry a part lying on both sides of its line.
  level.parts[2].polygon = {{1.2f, -1.0f}, {2.6f, -1.0f}, {2.6f, 1.0f}, {1.2f, 1.0f}};
  const std::vector<std::string> problems = level_tools::CheckFoldGeometry(level, {0, 1});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("fold 2 (group 'g_flap', line 'l_flap'): part 'sub' lies on both sides"), std::string::npos)
      << problems[0];
  // Unfolded, the same sub-flap straddles nothing: the problem comes from the reflection.
  EXPECT_TRUE(level_tools::CheckFoldGeometry(level, {0}).empty());
}

TEST(FoldGeometry, ReflectsAcrossSlantedLines) {
  const levels::LineDef diagonal{"d", {0.0f, 0.0f}, {1.0f, 1.0f}};
  const glm::vec2 p = level_tools::ReflectAcross(diagonal, {2.0f, 0.0f});
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_NEAR(p.y, 2.0f, 1e-6f);
}

TEST(LevelCheck, ReportsWhyALevelFails) {
  const level_tools::LevelReport bad = level_tools::CheckLevel(kFixtures + "bad/malformed.json");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.errors[0], "malformed.json: groups[1].line: unknown line id 'l9'");
  const level_tools::LevelReport unsolvable = level_tools::CheckLevel(kFixtures + "bad/unsolvable.json");
  ASSERT_FALSE(unsolvable.ok());
  EXPECT_NE(unsolvable.errors[0].find("no winning fold order"), std::string::npos);
  // The hand-made fixtures carry no art: their format and fold orders are what they test.
  const level_tools::LevelReport good = level_tools::CheckLevel(kFixtures + "levels/lv5.json", /*art=*/false);
  EXPECT_TRUE(good.ok());
  EXPECT_EQ(good.Summary(), "lv5.json: 2 groups, 2 fold orders tried, 2 winning");
  ASSERT_EQ(good.warnings.size(), 1u);
}

}  // namespace
