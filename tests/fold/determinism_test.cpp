// Determinism of a long headless run: thousands of frames of scripted presses on a small level
// (folds in right and wrong orders, presses dropped while an operation runs, shakes, unfolds,
// wins and fresh levels after each win) end in the same state every time, and in the same state
// when the frames also create, run and destroy unrelated objects and allocations, which moves
// every slot, handle and address the level's own objects get; and in the state pinned here, so
// a change across compilers, libraries or commits shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "fold/level_fixture.h"

namespace {

using fold_test::LevelBuilder;

// The script's end state and its frame-by-frame trajectory, as every build computes them.
constexpr uint64_t kExpectedFinalState = 0xf420805deb345d90ull;
constexpr uint64_t kExpectedTrajectory = 0xff0ba6f353dadbd3ull;

// A fixed generator, so the script is the same on every platform and library.
class Lcg {
 public:
  explicit Lcg(uint64_t seed) : state_(seed) {}
  uint32_t Next(uint32_t bound) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state_ >> 33) % bound;
  }

 private:
  uint64_t state_;
};

class Hash {
 public:
  void Add(int64_t value) {
    for (int i = 0; i < 8; ++i) {
      value_ ^= static_cast<uint64_t>(value >> (8 * i)) & 0xffu;
      value_ *= 1099511628211ull;
    }
  }
  // Rounded to 1e-4, so the hash tells states apart, not the last bits of a float.
  void Add(float value) { Add(static_cast<int64_t>(std::lround(static_cast<double>(value) * 1e4))); }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 1469598103934665603ull;
};

// Base in the middle; left and right fold onto it; top waits for both; a loose part in no group
// unfolds everything. Whichever of left and right folds later lies above the other; winning needs
// right above left, so folding right before left is a wrong complete fold that shakes the paper
// and unfolds it all.
struct Level {
  explicit Level(eng::World& world) : builder(world) {
    base = &builder.AddPart("base", {0.0f, 0.0f}, 0);
    left = &builder.AddPart("left", {-1.0f, 0.0f}, 1);
    right = &builder.AddPart("right", {1.0f, 0.0f}, 2);
    top = &builder.AddPart("top", {0.0f, 1.0f}, 3);
    loose = &builder.AddPart("loose", {0.0f, -3.0f}, 0);
    RotationAxis& leftLine = builder.AddAxis("left", {-0.5f, -1.0f, 0.0f}, {-0.5f, 1.0f, 0.0f});
    RotationAxis& rightLine = builder.AddAxis("right", {0.5f, -1.0f, 0.0f}, {0.5f, 1.0f, 0.0f});
    RotationAxis& topLine = builder.AddAxis("top", {-1.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 0.0f});
    groups.push_back(&builder.AddGroup("left", {left}, leftLine, {base, right}));
    groups.push_back(&builder.AddGroup("right", {right}, rightLine, {base, left}));
    groups.push_back(&builder.AddGroup("top", {top}, topLine, {base, left, right}));
    LevelBuilder::Link(*groups[0], *groups[2]);
    LevelBuilder::Link(*groups[1], *groups[2]);
    builder.SetWinCondition({right, left});
  }
  std::vector<Part*> parts() const { return {base, left, right, top, loose}; }

  LevelBuilder builder;
  Part* base = nullptr;
  Part* left = nullptr;
  Part* right = nullptr;
  Part* top = nullptr;
  Part* loose = nullptr;
  std::vector<FoldGroup*> groups;
};

// Objects and memory that have nothing to do with the level.
class Clutter {
 public:
  explicit Clutter(eng::World& world) : world_(world) {}

  void Frame() {
    for (uint32_t n = rng_.Next(4); n > 0; --n) {
      eng::GameObject& o = world_.CreateObject("clutter " + std::to_string(created_++));
      auto& host = o.AddComponent<fold_test::RoutineHost>();
      host.StartRoutine(LiveThenGo(o, static_cast<int>(rng_.Next(40))));
    }
    blocks_.push_back(std::make_unique<char[]>(1 + rng_.Next(4096)));
    if (blocks_.size() > 50) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(rng_.Next(50)));
  }
  int created() const { return created_; }

 private:
  static eng::Routine LiveThenGo(eng::GameObject& object, int frames) {
    for (int i = 0; i < frames; ++i) co_await eng::NextFrame{};
    object.world().Destroy(object);
  }

  eng::World& world_;
  Lcg rng_{977};
  std::vector<std::unique_ptr<char[]>> blocks_;
  int created_ = 0;
};

struct Counters {
  int presses = 0;
  int folds = 0;
  int unfolds = 0;
  int shakes = 0;
  int wins = 0;
  int levels = 0;
};

struct RunResult {
  uint64_t finalState = 0;
  uint64_t trajectory = 0;  // every frame's state, in order
  Counters counters;
  int clutterCreated = 0;
};

void AddState(Hash& h, const Level& level) {
  for (const Part* p : level.parts()) {
    h.Add(int64_t{p->GetSortingOrder()});
    h.Add(int64_t{p->IsFaceUp()});
    h.Add(int64_t{p->IsCoroutineAllow()});
    const glm::vec3 pos = p->gameObject().transform().position();
    const glm::quat rot = p->gameObject().transform().rotation();
    for (float v : {pos.x, pos.y, pos.z, rot.w, rot.x, rot.y, rot.z}) h.Add(v);
  }
  for (const FoldGroup* g : level.groups) {
    h.Add(int64_t{g->GetStatus()});
    h.Add(int64_t{g->IsFolding()});
  }
  const GameController& c = level.builder.controller;
  h.Add(static_cast<int64_t>(c.HistorySize()));
  h.Add(int64_t{c.IsPassed()});
  h.Add(int64_t{c.IsCoroutineAllow()});
  h.Add(level.builder.paper.transform().position().x);
}

RunResult PlayScript(bool withClutter, int frames = 6000) {
  eng::World world;
  std::unique_ptr<Clutter> clutter;
  if (withClutter) {
    clutter = std::make_unique<Clutter>(world);
    for (int i = 0; i < 10; ++i) clutter->Frame();  // the level's objects land in other slots
  }
  auto level = std::make_unique<Level>(world);
  Lcg script(20240601);
  RunResult result;
  Counters& n = result.counters;
  n.levels = 1;
  Hash trajectory;
  int nextPressAt = 1;
  int wonAt = -1;
  bool shaking = false;

  for (int frame = 0; frame < frames; ++frame) {
    if (clutter) clutter->Frame();
    if (frame == nextPressAt && wonAt < 0) {
      // Mostly one press, sometimes a burst in the same frame; many land while an operation runs.
      for (uint32_t k = script.Next(8) == 0 ? 3 : 1; k > 0; --k) {
        // Left, right and top most often, so that complete folds happen in both orders.
        static constexpr int kWeights[] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4};
        world.DeliverPress(*level->parts()[kWeights[script.Next(12)]]);
        ++n.presses;
      }
      nextPressAt = frame + 1 + static_cast<int>(script.Next(24));
    }
    const size_t historyBefore = level->builder.controller.HistorySize();
    world.Frame(fold_test::kFrameSeconds);
    const GameController& c = level->builder.controller;
    if (c.HistorySize() > historyBefore) ++n.folds;
    if (c.HistorySize() < historyBefore) ++n.unfolds;
    const bool moved = level->builder.paper.transform().position().x != 0.0f;
    if (moved && !shaking) ++n.shakes;
    shaking = moved;
    AddState(trajectory, *level);

    if (c.IsPassed() && wonAt < 0) {
      ++n.wins;
      wonAt = frame;
    }
    // A while after a win the level goes and a fresh one is played.
    if (wonAt >= 0 && frame == wonAt + 30) {
      world.Destroy(level->builder.paper);
      world.Frame(fold_test::kFrameSeconds);
      level = std::make_unique<Level>(world);
      ++n.levels;
      wonAt = -1;
      nextPressAt = frame + 2;
    }
  }
  Hash final;
  AddState(final, *level);
  final.Add(static_cast<int64_t>(world.frameCount()));
  for (int v : {n.presses, n.folds, n.unfolds, n.shakes, n.wins, n.levels}) final.Add(int64_t{v});
  result.finalState = final.value();
  result.trajectory = trajectory.value();
  result.clutterCreated = clutter ? clutter->created() : 0;
  return result;
}

TEST(Determinism, LongScriptedRunEndsInTheSameStateEveryTime) {
  const RunResult first = PlayScript(false);
  // The script reached every path whose order could matter.
  const Counters& n = first.counters;
  SCOPED_TRACE(testing::Message() << "presses " << n.presses << ", folds " << n.folds << ", unfolds "
                                  << n.unfolds << ", shakes " << n.shakes << ", wins " << n.wins
                                  << ", levels " << n.levels);
  EXPECT_GT(n.presses, 300);
  EXPECT_GT(n.folds, 50);
  EXPECT_GT(n.unfolds, 20);
  EXPECT_GT(n.shakes, 2);
  EXPECT_GT(n.wins, 1);
  EXPECT_GE(n.levels, 2);

  // Pinned: the same on every compiler, library and commit (g++ and the web build's clang both
  // run this). A change here is a change of behaviour; if it is meant, say so and re-pin.
  EXPECT_EQ(first.finalState, kExpectedFinalState);
  EXPECT_EQ(first.trajectory, kExpectedTrajectory);
  const RunResult second = PlayScript(false);
  EXPECT_EQ(second.finalState, first.finalState);
  EXPECT_EQ(second.trajectory, first.trajectory);

  const RunResult cluttered = PlayScript(true);
  EXPECT_GT(cluttered.clutterCreated, 5000);
  EXPECT_EQ(cluttered.finalState, first.finalState);
  EXPECT_EQ(cluttered.trajectory, first.trajectory);
}

}  // namespace
