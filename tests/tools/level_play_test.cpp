// Level files end to end: loaded through the resource provider, built into the template the
// components expect, and played headless through real taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../../tools/lib/level_model.h"
#include "../../tools/lib/level_solver.h"
#include "app/exposed_point.h"
#include "engine/game_object.h"
#include "engine/hit_area.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "fold/fold_group.h"
#include "fold/game_controller.h"
#include "fold/part.h"
#include "fold/rotation_axis.h"
#include "level/level_builder.h"
#include "level/level_file.h"
#include "level/level_library.h"
#include "platform/headless/headless_platform.h"

namespace {

// Each test builds a LevelPlay, which owns a world and a headless platform, loads one fixture
// level into them and keeps the level's controller. A tap is aimed at a spot where the part is on
// top, sent in screen coordinates, and followed frame by frame until the controller's gate is open
// with the expected number of folds. One suite plays the solver's winning presses on each fixture
// level and compares the final sorting orders with the shared rules model. The other folds level 2
// in the wrong order and checks that everything returns to its start.
const std::string kLevels = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/levels";

std::string LevelPath(int n) {
  return "Prefabs/Level/Lv" + std::to_string(n);
}

// Plays a level through taps, as a player would.
class LevelPlay {
 public:
  // When the level does not load, this returns early and controller_ stays null, so a test must
  // check controller() before it taps or looks up a part.
  explicit LevelPlay(int number) : platform_(world_) {
    world_.SetResourceProvider(levels::MakeLevelResourceProvider(kLevels));
    eng::GameObject* lv = world_.LoadResource(LevelPath(number));
    if (!lv) return;
    level_ = &world_.Instantiate(*lv);
    controller_ = level_->GetComponentInChildren<GameController>();
    // One frame has to pass before a test reads orders or positions, since components start during
    // it.
    platform_.RunFrames(1);  // everything starts
  }

  eng::World& world() { return world_; }
  eng::HeadlessPlatform& platform() { return platform_; }
  GameController* controller() const { return controller_; }

  // Matches by the object name built from the file's part id. Gives null for an unknown id, which
  // Tap turns into a test failure.
  Part* FindPart(const std::string& id) const {
    for (const auto& ref : controller_->partList) {
      if (ref && ref->gameObject().name() == levels::PartObjectName(id)) return ref.get();
    }
    return nullptr;
  }

  // A point where `part` is the part the press dispatch picks: inside its outline and above
  // every other part there.
  std::optional<glm::vec2> ExposedPoint(const Part& part) const {
    return game_test::ExposedPoint(world_, part);
  }

  // Taps the part, then runs frames until the operation it started has ended (the gate is open
  // again and the history has moved by `historyChange`).
  ::testing::AssertionResult Tap(const std::string& id, int historyChange) {
    Part* part = FindPart(id);
    if (!part) return ::testing::AssertionFailure() << "no part " << id;
    const std::optional<glm::vec2> point = ExposedPoint(*part);
    if (!point) return ::testing::AssertionFailure() << "part " << id << " is covered everywhere";
    // A negative change works too: the cast wraps, and the unsigned sum wraps back, so 2 folds
    // with a change of -1 gives 1.
    const size_t expected = controller_->HistorySize() + static_cast<size_t>(historyChange);
    platform_.TapNow(world_.camera().WorldToScreen(*point));
    platform_.StepFrame();
    // One frame after the tap the gate must be shut. If it is still open, the press reached no
    // fold, and waiting would only hide that behind a timeout.
    if (controller_->IsCoroutineAllow())
      return ::testing::AssertionFailure() << "the tap on " << id << " started nothing";
    return WaitForGate(expected);
  }

  ::testing::AssertionResult WaitForGate(size_t historySize, const std::function<void()>& eachFrame = {}) {
    // The condition is tested before each step, so a state already reached costs no frame. The cap
    // of 600 frames turns a stuck operation into a failure instead of a hang.
    for (int frame = 0; frame < 600; ++frame) {
      // Both halves are needed: right after TapNow the gate is still open, and only the fold count
      // shows that the operation has not run yet.
      if (controller_->IsCoroutineAllow() && controller_->HistorySize() == historySize)
        return ::testing::AssertionSuccess();
      platform_.StepFrame();
      if (eachFrame) eachFrame();
    }
    return ::testing::AssertionFailure() << "the gate did not reopen with " << historySize << " folds";
  }

 private:
  // Declared before platform_, which is constructed from it and must be destroyed first.
  eng::World world_;
  eng::HeadlessPlatform platform_;
  eng::GameObject* level_ = nullptr;
  GameController* controller_ = nullptr;
};

// The parameter is the level number, used both for the file the solver reads and for the level the
// game loads.
class FixtureLevelPlay : public ::testing::TestWithParam<int> {};

TEST_P(FixtureLevelPlay, SolverSequenceWinsThroughTaps) {
  const int number = GetParam();
  const levels::LevelLoadResult file =
      levels::LoadLevelFile(kLevels + "/lv" + std::to_string(number) + ".json");
  ASSERT_TRUE(file.ok()) << file.error;
  const level_tools::SolveResult solved = level_tools::SolveLevel(level_tools::MakeLevelDef(*file.level));
  ASSERT_FALSE(solved.winningPresses.empty());

  LevelPlay play(number);
  ASSERT_NE(play.controller(), nullptr);
  for (int part : solved.winningPresses) {
    // Checked before every tap, so a level that passes before its last press fails here.
    EXPECT_FALSE(play.controller()->IsPassed());
    ASSERT_TRUE(play.Tap(file.level->parts[static_cast<size_t>(part)].id, +1));
  }
  play.platform().RunFrames(2);
  EXPECT_TRUE(play.controller()->IsPassed());
  // The game's orders end where the shared model says they do.
  fold_rules::LevelDef def = level_tools::MakeLevelDef(*file.level);
  // The taps used the pressed parts; the model replays the matching fold groups. Index p means the
  // same part in the file, in partList and in the model's orders.
  fold_rules::PuzzleState model(def);
  for (int group : solved.winningGroups) model.Fold(group);
  for (size_t p = 0; p < file.level->parts.size(); ++p) {
    EXPECT_EQ(play.controller()->partList[p]->GetSortingOrder(), model.orders()[p])
        << file.level->parts[p].id;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureLevelPlay, ::testing::Values(1, 2, 3, 4, 5));

TEST(LevelPlayLv2, WrongOrderShakesThePaperAndUnfoldsEverything) {
  LevelPlay play(2);
  ASSERT_NE(play.controller(), nullptr);
  eng::GameObject& paper = *play.controller()->gameObject().parent();
  std::vector<int32_t> startOrders;
  std::vector<glm::vec3> startPositions;
  for (const auto& part : play.controller()->partList) {
    startOrders.push_back(part->GetSortingOrder());
    startPositions.push_back(part->gameObject().transform().position());
  }

  ASSERT_TRUE(play.Tap("right", +1));
  Part* left = play.FindPart("left");
  // Looked up after the first fold, because that fold can change which parts are exposed. Tap is
  // not used here, as the paper must be sampled on every frame of the wait.
  const std::optional<glm::vec2> point = play.ExposedPoint(*left);
  ASSERT_TRUE(point);
  play.platform().TapNow(play.world().camera().WorldToScreen(*point));
  float lowest = 0.0f, highest = 0.0f;
  size_t mostFolds = 0;
  // The history holds 1 fold at this point, so waiting for 0 cannot succeed at once; it has to go
  // through 2 and back.
  ASSERT_TRUE(play.WaitForGate(0, [&] {
    lowest = std::min(lowest, paper.transform().position().x);
    highest = std::max(highest, paper.transform().position().x);
    mostFolds = std::max(mostFolds, play.controller()->HistorySize());
  }));
  EXPECT_EQ(mostFolds, 2u);  // both folds happened before the shake
  // The extremes are sampled once a frame and can miss the exact peak, hence a looser tolerance
  // than for the resting position below.
  EXPECT_NEAR(lowest, -GameController::kShakeOffset, 0.02f);
  EXPECT_NEAR(highest, GameController::kShakeOffset, 0.02f);
  EXPECT_NEAR(paper.transform().position().x, 0.0f, 1e-5f);
  EXPECT_FALSE(play.controller()->IsPassed());
  for (size_t p = 0; p < startOrders.size(); ++p) {
    const Part& part = *play.controller()->partList[p];
    EXPECT_EQ(part.GetSortingOrder(), startOrders[p]);
    EXPECT_FALSE(part.IsFaceUp());
    const glm::vec3 at = part.gameObject().transform().position();
    EXPECT_NEAR(at.x, startPositions[p].x, 1e-4f);
    EXPECT_NEAR(at.y, startPositions[p].y, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-5f);
  }
  // And the right order still wins afterwards.
  ASSERT_TRUE(play.Tap("left", +1));
  ASSERT_TRUE(play.Tap("right", +1));
  play.platform().RunFrames(2);
  EXPECT_TRUE(play.controller()->IsPassed());
}

}  // namespace
