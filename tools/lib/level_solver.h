// The level solver: which fold orders a player's presses can produce, and which of them win.
//
//   fold_rules::LevelDef def = level_tools::MakeLevelDef(level);
//   level_tools::SolveResult r = level_tools::SolveLevel(def);
//   if (r.winningOrders == 0) ...               // unsolvable
//   r.winningPresses                            // part indices to press, one per fold
//
// It explores what presses can do, not what the prev/next lists allow: from each state, a press
// on part p folds fold_rules::PuzzleState::GroupForPress(p) when that is a group (the first in
// list order that holds p and is foldable now), so a group whose parts all lie in an earlier
// foldable group cannot be chosen at that moment. Unfolds are not explored (they return to an
// earlier state). An order ends when every group is folded (won or lost: a lost one is a dead
// end, the game shakes and unfolds) or when no press folds anything (stuck).
// States with equal sorting orders and counters have the same future, so each is explored once
// and its counts are reused; the counts are still of orders (paths), not of states.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fold/fold_rules.h"

namespace level_tools {

struct SolveOptions {
  size_t maxStates = 2'000'000;  // distinct states explored before the search gives up
  // Sorting orders beyond this magnitude are reported. One fold at most triples the range of
  // orders, so from within 2^28 it cannot wrap int32 unseen.
  int64_t orderLimit = int64_t{1} << 28;
};

struct SolveResult {
  // Counts of fold orders (sequences of groups); they saturate at UINT64_MAX.
  uint64_t ordersTried = 0;
  uint64_t winningOrders = 0;
  uint64_t lostOrders = 0;    // every group folded, win condition false
  uint64_t stuckOrders = 0;   // groups left, but no press folds one
  size_t statesExplored = 0;
  bool truncated = false;     // maxStates reached: the counts are lower bounds
  bool ordersOverflow = false;
  // One winning order, and for each of its folds the part a press would fold it by.
  std::vector<int> winningGroups;
  std::vector<int> winningPresses;
};

SolveResult SolveLevel(const fold_rules::LevelDef& level, const SolveOptions& options = {});

// The groups a press can fold in `state`, ascending; each with the first part (in the group's
// list order) whose press folds it.
struct PressChoice {
  int group;
  int part;
};
std::vector<PressChoice> PressChoices(const fold_rules::LevelDef& level, const fold_rules::PuzzleState& state);

}  // namespace level_tools
