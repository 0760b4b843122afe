// The hint from the shared fold model: the next fold of a winning order, or the unfold back to
// the longest prefix that still extends one.
#include "fold/fold_hint.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using fold_rules::Hint;

// Parts: 0 base, 1 flap a, 2 flap b, 3 flap d on top of a. Groups: A = {a}, B = {b} (both
// foldable at once; each covers the other flap, so the win "b above a" needs A before B), and
// D = {d} which waits on A. Winning orders: A B D, A D B.
fold_rules::LevelDef TwoFlaps() {
  fold_rules::LevelDef level;
  level.startOrders = {0, 1, 2, 3};
  level.groups = {{{1}, {}, {2}, {0, 2}}, {{2}, {}, {}, {0, 1}}, {{3}, {0}, {}, {0}}};
  level.winCondition = {2, 1};
  return level;
}

struct HintCase {
  const char* name;
  std::vector<int> history;
  Hint::Kind kind;
  int part;
  size_t keep;
};

class FoldHint : public testing::TestWithParam<HintCase> {};

TEST_P(FoldHint, PointsAtTheNextRightPress) {
  const HintCase& c = GetParam();
  const Hint hint = fold_rules::NextHint(TwoFlaps(), c.history);
  EXPECT_EQ(hint.kind, c.kind);
  EXPECT_EQ(hint.part, c.part);
  EXPECT_EQ(hint.keep, c.keep);
}

INSTANTIATE_TEST_SUITE_P(
    States, FoldHint,
    testing::Values(HintCase{"fresh", {}, Hint::Kind::Fold, 1, 1},
                    HintCase{"after a right fold", {0}, Hint::Kind::Fold, 2, 2},
                    HintCase{"two right folds", {0, 1}, Hint::Kind::Fold, 3, 3},
                    // B first can never win: unfold it (a press on b undoes B only).
                    HintCase{"after a wrong fold", {1}, Hint::Kind::Unfold, 2, 0},
                    // A then B then nothing wrong yet; B then A is lost whatever follows: back to none.
                    HintCase{"wrong then right", {1, 0}, Hint::Kind::Unfold, 2, 0},
                    HintCase{"complete", {0, 1, 2}, Hint::Kind::None, -1, 0},
                    HintCase{"impossible history", {2}, Hint::Kind::None, -1, 0}),
    [](const testing::TestParamInfo<HintCase>& p) {
      std::string name = p.param.name;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(FoldHintUnfold, UndoesBackToTheLongestPrefixThatStillWins) {
  // Asking d above b as well leaves one winning order, A B D: after A D the folds extend no
  // winning order, but their prefix A does.
  fold_rules::LevelDef level = TwoFlaps();
  level.groups[1].overlap = {0, 1, 3};                          // B covers d too
  level.groups[2].overlap = {0, 2};                             // D covers b
  level.winCondition = {2, 1, 3, 2};                            // b above a, d above b: only A B D
  const Hint afterWrong = fold_rules::NextHint(level, {0, 2});  // A D: D now lies under what B brings
  EXPECT_EQ(afterWrong.kind, Hint::Kind::Unfold);
  EXPECT_EQ(afterWrong.keep, 1u) << "back to {A}, which A B D extends";
  EXPECT_EQ(afterWrong.part, 3) << "a press on d undoes D alone";
  const Hint right = fold_rules::NextHint(level, {0});
  EXPECT_EQ(right.kind, Hint::Kind::Fold);
  EXPECT_EQ(right.part, 2);
}

TEST(FoldHintUnfold, AnUnsolvableLevelGivesNoHint) {
  fold_rules::LevelDef level = TwoFlaps();
  level.winCondition = {1, 2, 2, 1};  // a above b and b above a
  EXPECT_EQ(fold_rules::NextHint(level, {}).kind, Hint::Kind::None);
  EXPECT_EQ(fold_rules::NextHint(level, {0}).kind, Hint::Kind::None);
}

}  // namespace
