// The fold puzzle's frame costs: an idle frame of a full-size level (target under 20 µs), the
// frame driver's whole pass over that level at rest (target: at most twice the frame alone),
// building and hashing its render list, and one whole fold of a 10-part group from the press
// to the gate reopening.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/fold/level_fixture.h"
#include "engine/render_list.h"
#include "engine/ui_draws.h"
#include "platform/headless/headless_platform.h"

namespace {

using fold_test::LevelBuilder;

// `groupCount` groups in a chain, each of `partsPerGroup` parts below its own horizontal line.
struct BenchLevel {
  explicit BenchLevel(eng::World& world, int groupCount, int partsPerGroup) : level(world) {
    for (int g = 0; g < groupCount; ++g) {
      const float lineY = 4.0f - static_cast<float>(g);
      RotationAxis& axis = level.AddAxis(std::to_string(g), {-3.0f, lineY, 0.0f}, {3.0f, lineY, 0.0f});
      std::vector<Part*> parts;
      for (int p = 0; p < partsPerGroup; ++p) {
        parts.push_back(&level.AddPart(std::to_string(g) + "." + std::to_string(p),
                                       {-2.5f + 0.5f * static_cast<float>(p), lineY - 0.5f}, p, 0.4f));
      }
      FoldGroup& group = level.AddGroup(std::to_string(g), parts, axis);
      if (!groups.empty()) LevelBuilder::Link(*groups.back(), group);
      groups.push_back(&group);
      firstParts.push_back(parts.front());
    }
    loose = &level.AddPart("loose", {0.0f, -4.5f}, 0, 0.4f);
  }
  LevelBuilder level;
  std::vector<FoldGroup*> groups;
  std::vector<Part*> firstParts;
  Part* loose = nullptr;
};

int Settle(eng::World& world, const GameController& controller) {
  return fold_test::RunUntil(world, [&] { return controller.IsCoroutineAllow(); });
}

void BM_IdleLevelFrame(benchmark::State& state) {
  eng::World world;
  BenchLevel bench(world, 10, 4);  // 40 parts
  fold_test::RunFrames(world, 2);
  for (auto _ : state) world.Frame(fold_test::kFrameSeconds);
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_IdleLevelFrame)->Unit(benchmark::kMicrosecond);

// The frame driver's pass at rest on the headless platform: events polled, the frame, the idle
// test, and no render list built (the world rested before and after the frame).
void BM_IdleLevelPass(benchmark::State& state) {
  eng::World world;
  BenchLevel bench(world, 10, 4);
  eng::HeadlessPlatform platform(world);
  platform.RunFrames(5);
  const uint64_t built = platform.driver().listsBuilt();
  for (auto _ : state) platform.StepFrame();
  if (platform.driver().listsBuilt() != built) state.SkipWithError("the level did not come to rest");
}
BENCHMARK(BM_IdleLevelPass)->Unit(benchmark::kMicrosecond);

// What a frame that moves something adds: the whole render list (world and UI) built and hashed.
void BM_LevelListBuild(benchmark::State& state) {
  eng::World world;
  BenchLevel bench(world, 10, 4);
  fold_test::RunFrames(world, 2);
  eng::RenderList list;
  uint64_t hash = 0;
  for (auto _ : state) {
    eng::BuildWorldDraws(world, list);
    eng::BuildUiDraws(world, list);
    hash ^= list.Hash();
  }
  benchmark::DoNotOptimize(hash);
  state.counters["items"] = static_cast<double>(list.world.size());
}
BENCHMARK(BM_LevelListBuild)->Unit(benchmark::kMicrosecond);

void BM_FoldTenPartGroup(benchmark::State& state) {
  eng::World world;
  BenchLevel bench(world, 2, 10);
  GameController& controller = bench.level.controller;
  fold_test::RunFrames(world, 2);
  int frames = 0;
  for (auto _ : state) {
    world.DeliverPress(*bench.firstParts[0]);
    frames = Settle(world, controller);
    state.PauseTiming();
    world.DeliverPress(*bench.loose);
    Settle(world, controller);
    state.ResumeTiming();
  }
  if (frames <= 0 || controller.HistorySize() != 0) state.SkipWithError("the fold did not complete");
  state.counters["frames"] = frames;
}
BENCHMARK(BM_FoldTenPartGroup)->Unit(benchmark::kMicrosecond);

}  // namespace
