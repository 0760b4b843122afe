// FoldGroup, frame by frame: counters, dashed-line visibility, the draw-order rewrite and when
// each step of the routine happens relative to the parts' turns.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "fold/level_fixture.h"

namespace {

using fold_test::LevelBuilder;
using fold_test::RunFrames;
using fold_test::RunUntil;

// World comes first because the level, the host and the axis are all built from it in declaration
// order, and it must outlive them on the way out. The shared axis lies along y = 0, so a part at y
// = -1 is below it and one at y = 1 is where it lands.
struct FoldGroupTest : ::testing::Test {
  eng::World world;
  LevelBuilder level{world};
  fold_test::RoutineHost& host = world.CreateObject("host").AddComponent<fold_test::RoutineHost>();
  RotationAxis& axis = level.AddAxis("x", {-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f});

  // Parts below the line, one unit apart.
  std::vector<Part*> PartsBelow(const std::vector<int>& orders) {
    std::vector<Part*> parts;
    for (size_t i = 0; i < orders.size(); ++i) {
      parts.push_back(&level.AddPart('p' + std::to_string(i), {static_cast<float>(i), -1.0f}, orders[i]));
    }
    return parts;
  }
  static std::vector<int> Orders(const std::vector<Part*>& parts) {
    std::vector<int> orders;
    for (const Part* p : parts) orders.push_back(p->GetSortingOrder());
    return orders;
  }
  // Runs the routine to its end; the number of frames after the one in which it started.
  int RunToEnd(eng::Routine routine) {
    // StartRoutine runs the routine up to its first wait, so one that declines to act is already
    // over when the count begins. That is why callers assert a result above 0: it shows the fold
    // or unfold really took frames.
    const eng::RoutineId id = host.StartRoutine(std::move(routine));
    return RunUntil(world, [&] { return !world.routines().IsRunning(id); });
  }
  // A missing turn, line or sprite counts as not visible, so a false result does not prove that a
  // line exists and is switched off.
  bool DashedVisible(const FoldGroup& g) const {
    const RotationAxis* turn = g.rAxis.get();
    const eng::GameObject* line = turn ? turn->dashedLineClone().get() : nullptr;
    const auto* sprite = line ? line->GetComponent<eng::SpriteRenderer>() : nullptr;
    return sprite && sprite->enabled();
  }
};

TEST_F(FoldGroupTest, StatusStartsAtMinusPrerequisitesAndOnlyFoldableShowsLine) {
  std::vector<FoldGroup*> groups;
  std::vector<RotationAxis*> axes;
  for (int i = 0; i < 5; ++i) {
    RotationAxis& a = level.AddAxis(std::to_string(i), {0.0f, static_cast<float>(i), 0.0f},
                                    {1.0f, static_cast<float>(i), 0.0f});
    groups.push_back(&level.AddGroup(std::to_string(i), {}, a));
  }
  // groups[0] has none, groups[1] one, groups[4] three prerequisites.
  LevelBuilder::Link(*groups[0], *groups[1]);
  // The second argument of Link is the group that has to wait, so groups 0, 1 and 2 each take
  // groups[4] down by one, to -3. Group 1 has a prerequisite of its own as well, which does not
  // add to that count.
  for (int i = 0; i < 3; ++i) LevelBuilder::Link(*groups[static_cast<size_t>(i)], *groups[4]);
  RunFrames(world, 2);

  EXPECT_EQ(groups[0]->GetStatus(), 0);
  EXPECT_EQ(groups[1]->GetStatus(), -1);
  EXPECT_EQ(groups[4]->GetStatus(), -3);
  EXPECT_TRUE(DashedVisible(*groups[0]));
  EXPECT_FALSE(DashedVisible(*groups[1]));
  EXPECT_FALSE(DashedVisible(*groups[4]));
}

// A and C must both fold before B. Folding moves the neighbours' counters up, unfolding in reverse
// order brings every counter back, and a group shows its line exactly while its counter is 0.
TEST_F(FoldGroupTest, CountersFollowFoldsAndUnfoldsInReverseOrder) {
  RotationAxis& axisB = level.AddAxis("b", {-5.0f, -3.0f, 0.0f}, {5.0f, -3.0f, 0.0f});
  RotationAxis& axisC = level.AddAxis("c", {-5.0f, 3.0f, 0.0f}, {5.0f, 3.0f, 0.0f});
  Part& pa = level.AddPart("a", {0.0f, -1.0f}, 0);
  Part& pb = level.AddPart("b", {0.0f, -4.0f}, 0);
  Part& pc = level.AddPart("c", {0.0f, 4.0f}, 0);
  FoldGroup& a = level.AddGroup("a", {&pa}, axis);
  FoldGroup& b = level.AddGroup("b", {&pb}, axisB);
  FoldGroup& c = level.AddGroup("c", {&pc}, axisC);
  LevelBuilder::Link(a, b);
  LevelBuilder::Link(c, b);
  RunFrames(world, 1);
  using S = std::vector<int>;
  // A finished fold adds one to the group itself and one to each group it is linked with, in
  // either direction; an unfold takes the same amounts away. Folding b therefore turns {1, 0, 1}
  // into {2, 1, 2}: its prerequisites rise too, and they come back to 1 only when b unfolds.
  auto statuses = [&] { return S{a.GetStatus(), b.GetStatus(), c.GetStatus()}; };
  ASSERT_EQ(statuses(), (S{0, -2, 0}));

  ASSERT_GT(RunToEnd(a.Fold()), 0);
  EXPECT_EQ(statuses(), (S{1, -1, 0}));
  EXPECT_FALSE(DashedVisible(a));
  ASSERT_GT(RunToEnd(c.Fold()), 0);
  EXPECT_EQ(statuses(), (S{1, 0, 1}));
  // The counter has just reached 0 at the end of the routine; the line gets one more frame to
  // follow it before it is read.
  RunFrames(world, 1);
  EXPECT_TRUE(DashedVisible(b));
  ASSERT_GT(RunToEnd(b.Fold()), 0);
  EXPECT_EQ(statuses(), (S{2, 1, 2}));

  ASSERT_GT(RunToEnd(b.UnFold()), 0);
  EXPECT_EQ(statuses(), (S{1, 0, 1}));
  ASSERT_GT(RunToEnd(c.UnFold()), 0);
  EXPECT_EQ(statuses(), (S{1, -1, 0}));
  ASSERT_GT(RunToEnd(a.UnFold()), 0);
  EXPECT_EQ(statuses(), (S{0, -2, 0}));
  RunFrames(world, 1);
  EXPECT_TRUE(DashedVisible(a));
  EXPECT_FALSE(DashedVisible(b));
}

TEST_F(FoldGroupTest, GroupListedTwiceMovesByTwo) {
  RotationAxis& axisB = level.AddAxis("b", {-5.0f, -3.0f, 0.0f}, {5.0f, -3.0f, 0.0f});
  FoldGroup& a = level.AddGroup("a", {}, axis);
  FoldGroup& b = level.AddGroup("b", {}, axisB);
  // Links are not merged. Two of them start b at -2, folding a adds one per link and brings b to
  // 0, and folding b then adds two to a, from 1 to 3. The groups hold no parts, so only the
  // counters are at play.
  LevelBuilder::Link(a, b);
  LevelBuilder::Link(a, b);
  RunFrames(world, 1);
  ASSERT_EQ(b.GetStatus(), -2);

  ASSERT_GT(RunToEnd(a.Fold()), 0);
  EXPECT_EQ(b.GetStatus(), 0);
  EXPECT_EQ(a.GetStatus(), 1);
  ASSERT_GT(RunToEnd(b.Fold()), 0);
  EXPECT_EQ(a.GetStatus(), 3);
}

// The folded orders are listed part by part, in the same sequence as orders.
struct ReorderCase {
  const char* name;
  std::vector<int> orders;
  std::vector<int> overlapOrders;
  std::vector<int> folded;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const ReorderCase& c, std::ostream* os) {
  *os << c.name;
}

class ReorderTest : public FoldGroupTest, public ::testing::WithParamInterface<ReorderCase> {};

TEST_P(ReorderTest, FoldMirrorsAndLiftsAndUnfoldRestores) {
  const ReorderCase& c = GetParam();
  std::vector<Part*> parts = PartsBelow(c.orders);
  std::vector<Part*> overlap;
  for (size_t i = 0; i < c.overlapOrders.size(); ++i) {
    overlap.push_back(
        &level.AddPart('o' + std::to_string(i), {static_cast<float>(i), 1.0f}, c.overlapOrders[i]));
  }
  FoldGroup& g = level.AddGroup("g", parts, axis, overlap);
  RunFrames(world, 1);

  ASSERT_GT(RunToEnd(g.Fold()), 0);
  EXPECT_EQ(Orders(parts), c.folded);
  ASSERT_GT(RunToEnd(g.UnFold()), 0);
  // Unfolding has to bring back the exact starting numbers, ties and negatives included, not just
  // the same relative order. The overlapping parts must also end with the orders they began with.
  EXPECT_EQ(Orders(parts), c.orders);
  EXPECT_EQ(Orders(overlap), c.overlapOrders);
}

// Each expected order is that of the part at the opposite end of the list, plus the highest
// overlap order (at least 0), plus the group's span, max - min + 1. In WorkedExample the lift is 6
// + (8 - 3 + 1) = 12, so 3, 5, 5, 8 mirrors to 8, 5, 5, 3 and becomes 20, 17, 17, 15. For orders
// -4 and -2 over 1 the lift is 1 + 3 = 4, which gives 2 and 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReorderTest,
    ::testing::Values(ReorderCase{"WorkedExample", {3, 5, 5, 8}, {6, 2}, {20, 17, 17, 15}},
                      ReorderCase{"OnePartNoOverlap", {4}, {}, {5}},
                      ReorderCase{"NegativeOverlapCountsAsZero", {4}, {-3, -1}, {5}},
                      ReorderCase{"NegativeGroupOrders", {-4, -2}, {1}, {2, 0}}),
    [](const ::testing::TestParamInfo<ReorderCase>& param) { return std::string(param.param.name); });

// Frame by frame: the reorder comes only in a frame after every part has passed its sixth step,
// the counters only in a frame after every part has finished, and the routine ends one frame after
// the counters moved.
TEST_F(FoldGroupTest, ReorderAfterHalfWayCountersAfterFinishEndOneFrameLater) {
  std::vector<Part*> parts = PartsBelow({1, 2, 3});
  RotationAxis& axisNext = level.AddAxis("n", {-5.0f, -3.0f, 0.0f}, {5.0f, -3.0f, 0.0f});
  FoldGroup& g = level.AddGroup("g", parts, axis);
  FoldGroup& next = level.AddGroup("n", {}, axisNext);
  LevelBuilder::Link(g, next);
  RunFrames(world, 1);

  struct Snapshot {
    bool allHalf, allAtRest, running;
    std::vector<int> orders;
    int status, nextStatus;
  };
  const eng::RoutineId id = host.StartRoutine(g.Fold());
  auto snap = [&] {
    // Both all-flags start true and are narrowed by the loop below, so one part that lags behind
    // makes them false.
    Snapshot s{true, true, world.routines().IsRunning(id), Orders(parts), g.GetStatus(), next.GetStatus()};
    for (const Part* p : parts) {
      s.allHalf = s.allHalf && p->IsHalfFolded();
      s.allAtRest = s.allAtRest && p->IsCoroutineAllow();
    }
    return s;
  };
  // Entry 0 is taken after the routine has started but before any frame has run, so an index into
  // frames is also the number of frames since the start. The cap of 100 lets a routine that never
  // ends fail the assertion below instead of hanging the test.
  std::vector<Snapshot> frames{snap()};
  while (frames.back().running && frames.size() < 100) {
    RunFrames(world, 1);
    frames.push_back(snap());
  }
  ASSERT_FALSE(frames.back().running);

  // Zero means not found, which is unambiguous because entry 0 is the baseline the others are
  // compared with. Each index keeps the first frame that shows its change.
  size_t reorder = 0, counters = 0, end = 0;
  for (size_t f = 1; f < frames.size(); ++f) {
    if (!reorder && frames[f].orders != frames[0].orders) reorder = f;
    if (!counters && frames[f].status != frames[0].status) counters = f;
    if (!end && !frames[f].running) end = f;
  }
  ASSERT_GT(reorder, 0u);
  // The condition is looked up one frame before the change, since the routine may act only once a
  // whole frame has ended with every part past half way. Looking at the reorder frame itself would
  // let a reorder in the same frame as the last part's sixth step pass.
  EXPECT_TRUE(frames[reorder - 1].allHalf) << "reordered in frame " << reorder;
  EXPECT_GE(reorder, 6u);
  // With no overlap the lift is the span alone, 3 - 1 + 1 = 3, so 1, 2, 3 mirrors to 3, 2, 1 and
  // becomes 6, 5, 4.
  EXPECT_EQ(frames[reorder].orders, (std::vector<int>{6, 5, 4}));

  ASSERT_GT(counters, reorder);
  EXPECT_TRUE(frames[counters - 1].allAtRest) << "counters moved in frame " << counters;
  EXPECT_GE(counters, 13u);
  EXPECT_EQ(frames[counters].status, 1);
  EXPECT_EQ(frames[counters].nextStatus, 0);
  // The neighbour still stands at -1 one frame earlier, so both counters move within the same
  // frame and no frame shows only one of them changed.
  EXPECT_EQ(frames[counters - 1].nextStatus, -1);
  EXPECT_EQ(end, counters + 1);
}

// With no parts there is no turn to wait for, yet the routine still passes through its waits: the
// counter is unchanged after one frame, moves in the second, and the routine ends in the third.
TEST_F(FoldGroupTest, EmptyGroupReachesCountersTwoFramesAfterStartAndEndsOneLater) {
  FoldGroup& g = level.AddGroup("g", {}, axis);
  RunFrames(world, 1);
  const eng::RoutineId id = host.StartRoutine(g.Fold());
  RunFrames(world, 1);
  EXPECT_EQ(g.GetStatus(), 0);
  RunFrames(world, 1);
  EXPECT_EQ(g.GetStatus(), 1);
  EXPECT_TRUE(world.routines().IsRunning(id));
  RunFrames(world, 1);
  EXPECT_FALSE(world.routines().IsRunning(id));
}

TEST_F(FoldGroupTest, FoldWhileAPartTurnsChangesNothingAndBlocksLaterRoutines) {
  std::vector<Part*> parts = PartsBelow({1, 2});
  RotationAxis& axisNext = level.AddAxis("n", {-5.0f, -3.0f, 0.0f}, {5.0f, -3.0f, 0.0f});
  FoldGroup& g = level.AddGroup("g", parts, axis);
  FoldGroup& next = level.AddGroup("n", {}, axisNext);
  LevelBuilder::Link(g, next);
  RunFrames(world, 1);

  // The order of these two starts matters: the part's turn begins inside StartRoutine, so the part
  // is already busy when the group's Fold looks at it.
  host.StartRoutine(parts[0]->Fold(axis));  // a turn already running
  const eng::RoutineId refused = host.StartRoutine(g.Fold());
  EXPECT_FALSE(world.routines().IsRunning(refused));
  // The refused routine is over at once but leaves the folding flag set, and the last part of this
  // test depends on that.
  EXPECT_TRUE(g.IsFolding());
  // Twenty frames leave time for the separate turn to finish, so the checks below see a settled
  // state. The second part must still be at rest and not face up, which shows that the refused
  // fold did not start turning the parts that were free.
  RunFrames(world, 20);
  EXPECT_EQ(Orders(parts), (std::vector<int>{1, 2}));
  EXPECT_EQ(g.GetStatus(), 0);
  EXPECT_EQ(next.GetStatus(), -1);
  EXPECT_TRUE(parts[1]->IsCoroutineAllow());
  EXPECT_FALSE(parts[1]->IsFaceUp());

  // Every part is at rest now, yet the flag keeps both routines from acting.
  const eng::RoutineId later = host.StartRoutine(g.UnFold());
  EXPECT_FALSE(world.routines().IsRunning(later));
  // Read straight after the start, with no frame in between: a turn begun by UnFold would already
  // show the part as busy.
  EXPECT_TRUE(parts[1]->IsCoroutineAllow());
  EXPECT_EQ(g.GetStatus(), 0);
}

}  // namespace
