// The solver's worst case, built in code: a base and `flaps` flaps, every one foldable from the
// start and each landing on the base and on every other flap, so each of the flaps! fold orders
// stacks them differently. The win condition asks for one stacking, so exactly one order wins:
// flap 1 first and flap n last (WinningOrder::FirstSearched, the order a search in group
// order meets first), or the reverse (WinningOrder::LastSearched, met last).
//
//   fold_rules::LevelDef def = level_tools::FullyOverlappingFlaps(10,
//   level_tools::WinningOrder::LastSearched); level_tools::SolveResult r = level_tools::SolveLevel(def);   //
//   one winning order of 10!
//
// Part 0 is the base (order 0); part i is flap i (order i) and group i - 1 folds it alone.
#pragma once

#include "fold/fold_rules.h"

namespace level_tools {

enum class WinningOrder { FirstSearched, LastSearched };

fold_rules::LevelDef FullyOverlappingFlaps(int flaps, WinningOrder winning);

}  // namespace level_tools
