// The level solver over an 8-group level with every fold order tried (target: under 50 ms).
#include <benchmark/benchmark.h>

#include "../tools/lib/level_solver.h"
#include "fold/fold_rules.h"

namespace {

// A base and eight flaps, all foldable at once and each landing on the base and on every other
// flap, so each of the 8! = 40320 fold orders stacks the flaps differently. The win condition
// asks for flap i above flap i - 1: exactly one order wins.
fold_rules::LevelDef EightOverlappingFlaps() {
  constexpr int kFlaps = 8;
  fold_rules::LevelDef level;
  level.startOrders.push_back(0);
  for (int i = 1; i <= kFlaps; ++i) level.startOrders.push_back(i);
  for (int i = 1; i <= kFlaps; ++i) {
    fold_rules::GroupDef group;
    group.parts = {i};
    group.overlap.push_back(0);
    for (int j = 1; j <= kFlaps; ++j) {
      if (j != i) group.overlap.push_back(j);
    }
    level.groups.push_back(group);
  }
  for (int i = 2; i <= kFlaps; ++i) level.winCondition.insert(level.winCondition.end(), {i, i - 1});
  return level;
}

void BM_SolveEightOverlappingFlaps(benchmark::State& state) {
  const fold_rules::LevelDef level = EightOverlappingFlaps();
  level_tools::SolveResult result;
  for (auto _ : state) {
    result = level_tools::SolveLevel(level);
    benchmark::DoNotOptimize(result.winningOrders);
  }
  state.counters["orders"] = static_cast<double>(result.ordersTried);
  state.counters["winning"] = static_cast<double>(result.winningOrders);
  state.counters["states"] = static_cast<double>(result.statesExplored);
}
BENCHMARK(BM_SolveEightOverlappingFlaps)->Unit(benchmark::kMillisecond);

}  // namespace
