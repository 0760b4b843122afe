// The level solver on its worst case, fully overlapping flaps (overlap_levels.h), at 8, 10 and
// 12 groups: finding the one winning order (targets: 10 groups under 1 s, 12 under 10 s) with
// the winning order met first or last, and counting every order.
#include <benchmark/benchmark.h>

#include "../tools/lib/level_solver.h"
#include "../tools/lib/overlap_levels.h"

namespace {

void Report(benchmark::State& state, const level_tools::SolveResult& result) {
  state.counters["orders"] = static_cast<double>(result.ordersTried);
  state.counters["winning"] = static_cast<double>(result.winningOrders);
  state.counters["states"] = static_cast<double>(result.countStatesExplored);
  if (result.winningPresses.empty()) state.SkipWithError("no winning order found");
}

void BM_SolveOverlappingFlaps(benchmark::State& state) {
  const auto winning = state.range(1) == 0 ? level_tools::WinningOrder::FirstSearched
                                           : level_tools::WinningOrder::LastSearched;
  const fold_rules::LevelDef level =
      level_tools::FullyOverlappingFlaps(static_cast<int>(state.range(0)), winning);
  level_tools::SolveResult result;
  for (auto _ : state) {
    result = level_tools::SolveLevel(level, level_tools::SolveOptions::Everything());
    benchmark::DoNotOptimize(result.winningOrders);
  }
  Report(state, result);
}
// Arguments: groups, and whether the winning order is met last (1) or first (0).
BENCHMARK(BM_SolveOverlappingFlaps)
    ->Args({8, 0})
    ->Args({8, 1})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({12, 0})
    ->Args({12, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);

}  // namespace
