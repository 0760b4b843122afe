// The solver and the geometry check: fold orders counted through the game's own arithmetic.
#include "../../tools/lib/level_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "../../tools/lib/level_check.h"
#include "../../tools/lib/level_geometry.h"
#include "../../tools/lib/level_model.h"
#include "../../tools/lib/overlap_levels.h"
#include "../../tools/lib/touch_solution.h"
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
  const level_tools::SolveResult r = level_tools::SolveLevel(def, level_tools::SolveOptions::Everything());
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
  const level_tools::SolveResult r = level_tools::SolveLevel(def, level_tools::SolveOptions::Everything());
  EXPECT_EQ(r.ordersTried, 1u);
  EXPECT_EQ(r.winningGroups, (std::vector<int>{0, 1}));
}

TEST(Solver, CountsStuckOrdersAndOrderOverflow) {
  // Groups that wait for each other: no press folds anything.
  fold_rules::LevelDef cycle;
  cycle.startOrders = {0, 1, 2};
  cycle.groups = {{{1}, {1}, {1}, {}}, {{2}, {0}, {0}, {}}};
  const level_tools::SolveResult stuck =
      level_tools::SolveLevel(cycle, level_tools::SolveOptions::Everything());
  EXPECT_EQ(stuck.ordersTried, 1u);
  EXPECT_EQ(stuck.stuckOrders, 1u);
  EXPECT_EQ(stuck.winningOrders, 0u);
  EXPECT_TRUE(stuck.winningPresses.empty());

  const fold_rules::LevelDef lv2 = level_tools::MakeLevelDef(Load("levels/lv2.json"));
  level_tools::SolveOptions tight = level_tools::SolveOptions::Everything();
  tight.orderLimit = 5;  // the right flap reaches 7 when folded second
  EXPECT_TRUE(level_tools::SolveLevel(lv2, tight).ordersOverflow);
  EXPECT_FALSE(level_tools::SolveLevel(lv2, level_tools::SolveOptions::Everything()).ordersOverflow);
}

TEST(Solver, StopsAtTheStateLimit) {
  const fold_rules::LevelDef lv4 = level_tools::MakeLevelDef(Load("levels/lv4.json"));
  level_tools::SolveOptions small = level_tools::SolveOptions::Everything();
  small.maxStates = 2;
  const level_tools::SolveResult r = level_tools::SolveLevel(lv4, small);
  EXPECT_TRUE(r.truncated);
  EXPECT_LE(r.statesExplored, 2u);
  EXPECT_LT(r.ordersTried, 6u);
}

// Every press sequence walked one by one, as a reference for the merged searches.
struct BruteCounts {
  uint64_t orders = 0, winning = 0, lost = 0, stuck = 0;
  std::vector<int> firstWin;
};

void Enumerate(const fold_rules::LevelDef& def, const fold_rules::PuzzleState& state, std::vector<int>& path,
               BruteCounts& counts) {
  if (state.IsComplete()) {
    ++counts.orders;
    if (state.IsWon()) {
      if (counts.winning++ == 0) counts.firstWin = path;
    } else {
      ++counts.lost;
    }
    return;
  }
  const std::vector<level_tools::PressChoice> choices = level_tools::PressChoices(def, state);
  if (choices.empty()) {
    ++counts.orders;
    ++counts.stuck;
    return;
  }
  for (const level_tools::PressChoice& c : choices) {
    fold_rules::PuzzleState next = state;
    next.Fold(c.group);
    path.push_back(c.group);
    Enumerate(def, next, path, counts);
    path.pop_back();
  }
}

// Small random levels: parts in several groups, partial overlaps, prerequisites, win pairs.
fold_rules::LevelDef RandomLevel(uint32_t seed) {
  uint32_t s = seed * 2654435761u + 12345u;
  auto next = [&](uint32_t n) {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) % n;
  };
  fold_rules::LevelDef def;
  const int parts = 3 + static_cast<int>(next(5));
  const int groups = 2 + static_cast<int>(next(5));
  for (int p = 0; p < parts; ++p) def.startOrders.push_back(static_cast<int32_t>(next(4)));
  for (int g = 0; g < groups; ++g) {
    fold_rules::GroupDef group;
    for (int p = 0; p < parts; ++p) {
      if (next(3) == 0) group.parts.push_back(p);
    }
    if (group.parts.empty()) group.parts.push_back(static_cast<int>(next(static_cast<uint32_t>(parts))));
    for (int p = 0; p < parts; ++p) {
      if (std::find(group.parts.begin(), group.parts.end(), p) == group.parts.end() && next(3) != 0)
        group.overlap.push_back(p);
    }
    if (g > 0 && next(3) == 0) {
      const int before = static_cast<int>(next(static_cast<uint32_t>(g)));
      group.prev.push_back(before);
      def.groups[static_cast<size_t>(before)].next.push_back(g);
    }
    def.groups.push_back(group);
  }
  const int pairs = static_cast<int>(next(4));
  for (int i = 0; i < pairs; ++i) {
    def.winCondition.push_back(static_cast<int>(next(static_cast<uint32_t>(parts))));
    def.winCondition.push_back(static_cast<int>(next(static_cast<uint32_t>(parts))));
  }
  return def;
}

TEST(Solver, AgreesWithEveryOrderWalkedOneByOne) {
  int solvable = 0;
  for (uint32_t seed = 0; seed < 400; ++seed) {
    const fold_rules::LevelDef def = RandomLevel(seed);
    BruteCounts brute;
    std::vector<int> path;
    Enumerate(def, fold_rules::PuzzleState(def), path, brute);
    const level_tools::SolveResult r = level_tools::SolveLevel(def, level_tools::SolveOptions::Everything());
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_EQ(r.ordersTried, brute.orders);
    EXPECT_EQ(r.winningOrders, brute.winning);
    EXPECT_EQ(r.lostOrders, brute.lost);
    EXPECT_EQ(r.stuckOrders, brute.stuck);
    EXPECT_EQ(r.winningGroups, brute.firstWin);
    EXPECT_EQ(r.verdict, brute.winning ? level_tools::Verdict::Solvable : level_tools::Verdict::Unsolvable);
    solvable += brute.winning ? 1 : 0;
  }
  // The sample holds both kinds, so both answers were checked.
  EXPECT_GT(solvable, 40);
  EXPECT_LT(solvable, 360);
}

// Fully overlapping flaps: one winning order among n!.
TEST(Solver, FindsTheOneWinningOrderOfTenOverlappingGroups) {
  // The winning order is the one a search in group order meets last; a search that stopped at
  // its state limit used to call this level unsolvable.
  const fold_rules::LevelDef def =
      level_tools::FullyOverlappingFlaps(10, level_tools::WinningOrder::LastSearched);
  const level_tools::SolveResult r = level_tools::SolveLevel(def, level_tools::SolveOptions::Everything());
  EXPECT_EQ(r.verdict, level_tools::Verdict::Solvable);
  EXPECT_EQ(r.winningGroups, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(r.ordersTried, 3628800u);  // 10!
  EXPECT_EQ(r.winningOrders, 1u);
  EXPECT_EQ(r.lostOrders, 3628799u);
  EXPECT_FALSE(r.truncated);
  EXPECT_FALSE(r.ordersOverflow);
  fold_rules::PuzzleState state(def);
  for (int part : r.winningPresses) state.Fold(state.GroupForPress(part));
  EXPECT_TRUE(state.IsComplete() && state.IsWon());
}

TEST(Solver, ASearchCutShortSaysUnknown) {
  const fold_rules::LevelDef def =
      level_tools::FullyOverlappingFlaps(10, level_tools::WinningOrder::LastSearched);
  level_tools::SolveOptions tiny;
  tiny.maxStates = 3;
  const level_tools::WinSearch w = level_tools::FindWinningOrder(def, tiny);
  EXPECT_EQ(w.verdict, level_tools::Verdict::Unknown);
  EXPECT_TRUE(w.presses.empty());
  const level_tools::OrderCounts c = level_tools::CountOrders(def, tiny);
  EXPECT_TRUE(c.truncated);
  EXPECT_LT(c.orders, 3628800u);
  // Finding and counting are separate: the win is found where the counts are cut short.
  level_tools::SolveOptions some;
  some.maxStates = 200;
  EXPECT_EQ(level_tools::FindWinningOrder(def, some).verdict, level_tools::Verdict::Solvable);
  EXPECT_TRUE(level_tools::CountOrders(def, some).truncated);
  // A level of more groups than the format holds is not guessed at.
  const fold_rules::LevelDef tooMany =
      level_tools::FullyOverlappingFlaps(65, level_tools::WinningOrder::FirstSearched);
  EXPECT_EQ(level_tools::FindWinningOrder(tooMany).verdict, level_tools::Verdict::Unknown);
}

TEST(Solver, AnswersAtTheLargestGroupCount) {
  // 64 flaps over a base, each to land above it: every one of the 64! orders wins.
  fold_rules::LevelDef def;
  def.startOrders.assign(65, 0);
  for (int i = 1; i <= 64; ++i) {
    def.groups.push_back({{i}, {}, {}, {0}});
    def.winCondition.insert(def.winCondition.end(), {i, 0});
  }
  level_tools::SolveOptions options = level_tools::SolveOptions::Everything();
  options.maxStates = 20000;
  const level_tools::SolveResult r = level_tools::SolveLevel(def, options);
  EXPECT_EQ(r.verdict, level_tools::Verdict::Solvable);
  EXPECT_EQ(r.winningGroups.size(), 64u);
  EXPECT_TRUE(r.truncated);  // 2^64 sets of folded groups: the counts are lower bounds
  EXPECT_FALSE(r.ordersOverflow);
  // Twelve fully overlapping flaps: all 12! orders counted, the one that wins found.
  const level_tools::SolveResult twelve = level_tools::SolveLevel(
      level_tools::FullyOverlappingFlaps(12, level_tools::WinningOrder::FirstSearched),
      level_tools::SolveOptions::Everything());
  EXPECT_EQ(twelve.ordersTried, 479001600u);
  EXPECT_EQ(twelve.winningOrders, 1u);
  EXPECT_EQ(twelve.winningGroups, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(FoldGeometry, FollowsPartsThroughEarlierFolds) {
  levels::LevelFile level = Load("levels/lv3.json");
  EXPECT_TRUE(level_tools::CheckFoldGeometry(level, {0, 1}).empty());
  // A sub-flap wider than the flap: folded over x = 1.2 it reaches past x = 0, so the flap's
  // fold about x = 0 would carry a part lying on both sides of its line.
  level.parts[2].polygon = {{1.2f, -1.0f}, {2.6f, -1.0f}, {2.6f, 1.0f}, {1.2f, 1.0f}};
  const std::vector<std::string> problems = level_tools::CheckFoldGeometry(level, {0, 1});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("fold 2 (group 'g_flap', line 'l_flap'): part 'sub' lies on both sides"),
            std::string::npos)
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
  EXPECT_EQ(bad.errors[0], "'malformed.json': groups[1].line: unknown line id 'l9'");
  const level_tools::LevelReport unsolvable = level_tools::CheckLevel(kFixtures + "bad/unsolvable.json");
  ASSERT_FALSE(unsolvable.ok());
  EXPECT_NE(unsolvable.errors[0].find("no winning fold order"), std::string::npos);
  // Its win pairs ask left above right above left: named, and refuted without a search.
  EXPECT_NE(unsolvable.errors[0].find("contradicts itself (left above right above left)"), std::string::npos)
      << unsolvable.errors[0];
  EXPECT_EQ(unsolvable.solve.statesExplored, 0u);
  // A level whose safe range the check cannot prove fails; it is not passed with a warning.
  level_tools::SolveOptions tiny;
  tiny.maxStates = 1;
  tiny.orderLimit = 30;  // a bound of 3M + 1 a fold no longer proves it from the start
  const level_tools::LevelReport unproved =
      level_tools::CheckLevel(kFixtures + "levels/lv4.json", /*art=*/false, tiny);
  ASSERT_FALSE(unproved.ok());
  EXPECT_NE(
      std::find(
          unproved.errors.begin(), unproved.errors.end(),
          "'lv4.json': cannot prove that sorting orders stay in the safe range (the search stopped early)"),
      unproved.errors.end());
  // The hand-made fixtures carry no art: their format and fold orders are what they test.
  const level_tools::LevelReport good = level_tools::CheckLevel(kFixtures + "levels/lv5.json", /*art=*/false);
  EXPECT_TRUE(good.ok());
  EXPECT_EQ(good.Summary(), "'lv5.json': 2 groups, 2 fold orders tried, 2 winning");
  ASSERT_EQ(good.warnings.size(), 1u);
}

// Win pairs no stacking can meet are refuted before any fold is searched, however many
// orders the level has.
struct ContradictionCase {
  const char* name;
  std::vector<int> extraPairs;  // appended to the level's own (each flap above the base)
  bool contradicts;
};

class WinPairContradiction : public ::testing::TestWithParam<ContradictionCase> {};

TEST_P(WinPairContradiction, IsRefutedBeforeAnySearch) {
  const ContradictionCase& c = GetParam();
  fold_rules::LevelDef def = level_tools::FullyOverlappingFlaps(12, level_tools::WinningOrder::LastSearched);
  def.winCondition.insert(def.winCondition.end(), c.extraPairs.begin(), c.extraPairs.end());
  std::vector<int> cycle;
  EXPECT_EQ(level_tools::WinPairsContradict(def, &cycle), c.contradicts);
  const level_tools::WinSearch w = level_tools::FindWinningOrder(def);
  if (!c.contradicts) {
    EXPECT_NE(w.verdict, level_tools::Verdict::Unsolvable);
    return;
  }
  EXPECT_EQ(w.verdict, level_tools::Verdict::Unsolvable);
  EXPECT_EQ(w.statesExplored, 0u);
  // The cycle named is one the pairs really ask for: each part above the next.
  ASSERT_GE(cycle.size(), 2u);
  EXPECT_EQ(cycle.front(), cycle.back());
  for (size_t k = 0; k + 1 < cycle.size(); ++k) {
    bool asked = false;
    for (size_t i = 0; i + 1 < def.winCondition.size(); i += 2) {
      asked = asked || (def.winCondition[i] == cycle[k] && def.winCondition[i + 1] == cycle[k + 1]);
    }
    EXPECT_TRUE(asked) << "part " << cycle[k] << " above part " << cycle[k + 1];
  }
  const level_tools::SolveResult r = level_tools::SolveLevel(def, level_tools::SolveOptions::Everything());
  EXPECT_TRUE(r.contradictory);
  EXPECT_EQ(r.winningOrders, 0u);
  EXPECT_EQ(r.ordersTried, 479001600u);  // 12!: the counts still hold when asked for
  EXPECT_EQ(r.lostOrders, r.ordersTried);
}

INSTANTIATE_TEST_SUITE_P(Cases, WinPairContradiction,
                         ::testing::Values(ContradictionCase{"PartAboveItself", {3, 3}, true},
                                           ContradictionCase{"TwoPartsEachAboveTheOther", {2, 5, 5, 2}, true},
                                           // The level already asks flap 1 above 2 above ... above 12.
                                           ContradictionCase{"CycleWithTheLevelsOwnChain", {12, 1}, true},
                                           ContradictionCase{"LongCycle", {1, 2, 2, 3, 3, 4, 4, 1}, true},
                                           ContradictionCase{"ChainWithoutCycle", {1, 2, 2, 3, 1, 3}, false},
                                           ContradictionCase{"OddListHoldsAlways", {0}, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// 64 small flaps, each folding onto its own cell of the base: finding an order and the presses
// a finger makes need no count of the 64! orders and no safe-range search.
std::string SmallFlapsLevel(int flaps) {
  std::string parts, lines, groups, win;
  for (int i = 0; i < flaps; ++i) {
    const float x = static_cast<float>(i % 8), y = static_cast<float>(i / 8) * 2.0f;
    auto point = [](float px, float py) {
      return "[" + std::to_string(px) + ", " + std::to_string(py) + "]";
    };
    const std::string n = std::to_string(i);
    parts += (i ? ", " : "") + std::string("{\"id\": \"b") + n + "\", \"order\": 0, \"polygon\": [" +
             point(x, y) + ", " + point(x + 1, y) + ", " + point(x + 1, y + 1) + ", " + point(x, y + 1) +
             "]}";
    parts += ", {\"id\": \"f" + n + "\", \"order\": 1, \"polygon\": [" + point(x, y + 1) + ", " +
             point(x + 1, y + 1) + ", " + point(x + 1, y + 1.9f) + ", " + point(x, y + 1.9f) + "]}";
    lines += (i ? ", " : "") + std::string("{\"id\": \"l") + n + "\", \"from\": " + point(x, y + 1) +
             ", \"to\": " + point(x + 1, y + 1) + "}";
    groups += (i ? ", " : "") + std::string("{\"id\": \"g") + n + "\", \"parts\": [\"f" + n +
              "\"], \"line\": \"l" + n + "\", \"overlap\": [\"b" + n + "\"]}";
    win += (i ? ", " : "") + std::string("\"f") + n + "\", \"b" + n + "\"";
  }
  return "{\"format\": \"creasely-level\", \"version\": 1, \"paper\": {\"back\": \"#f2ede4\", \"front\": "
         "\"#fbf8f2\"}, "
         "\"picture\": {\"color\": \"#5b8def\", \"size\": [8.0, 16.0]}, \"parts\": [" +
         parts + "], \"lines\": [" + lines + "], \"groups\": [" + groups + "], \"win\": [" + win +
         "], \"center\": \"b0\"}";
}

TEST(Solver, AnswersOnlyTheQuestionsAsked) {
  const levels::LevelLoadResult loaded = levels::ParseLevelFile(SmallFlapsLevel(64), "flaps64.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  const fold_rules::LevelDef def = level_tools::MakeLevelDef(*loaded.level);
  const level_tools::SolveResult r = level_tools::SolveLevel(def);
  EXPECT_EQ(r.verdict, level_tools::Verdict::Solvable);
  EXPECT_EQ(r.winningGroups.size(), 64u);
  EXPECT_FALSE(r.counted);
  EXPECT_FALSE(r.rangeChecked);
  EXPECT_EQ(r.countStatesExplored, 0u);
  EXPECT_LE(r.statesExplored, 64u) << "one state per fold: the first order tried wins";
  const level_tools::TouchSolution touch = level_tools::SolveByTouch(*loaded.level);
  ASSERT_TRUE(touch.found);
  ASSERT_EQ(touch.presses.size(), 64u);
  fold_rules::PuzzleState state(def);
  for (int part : touch.presses) {
    ASSERT_TRUE(level_tools::UncoveredPoint(*loaded.level, state, part).has_value())
        << "a finger reaches part " << part;
    state.Fold(state.GroupForPress(part));
  }
  EXPECT_TRUE(state.IsComplete() && state.IsWon());
}

}  // namespace
