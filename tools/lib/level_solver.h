// The level solver: which fold orders a player's presses can produce, and which of them win.
//
//   fold_rules::LevelDef def = level_tools::MakeLevelDef(level);
//   level_tools::WinSearch w = level_tools::FindWinningOrder(def);   // one winning order
//   if (w.verdict == level_tools::Verdict::Unknown) ...                // the search was cut short
//   level_tools::OrderCounts c = level_tools::CountOrders(def);       // how many orders, how many win
//   level_tools::SolveResult r = level_tools::SolveLevel(def, level_tools::SolveOptions::Everything());
//
// Each question runs only when asked: SolveLevel finds a winning order, and counts the orders
// (SolveOptions::countOrders) or searches for an order that leaves the safe sorting-order range
// (SolveOptions::checkSafeRange) only when the options say so. A win condition that contradicts
// itself (a part asked to lie above itself, or pairs that ask for a cycle a > b > ... > a) is
// refuted before any search: no stacking can satisfy it (WinPairsContradict).
//
// Finding one winning order and counting orders are separate questions: a level with a hundred
// million fold orders can be solved in a few thousand steps, and its counts may still be out of
// reach. Either search stops at SolveOptions::maxStates distinct states; a search cut short says
// so (Verdict::Unknown, OrderCounts::truncated) and never reports a level unsolvable.
//
// Both explore what presses can do, not what the prev/next lists allow: from each state, a press
// on part p folds fold_rules::PuzzleState::GroupForPress(p) when that is a group (the first in
// list order that holds p and is foldable now), so a group whose parts all lie in an earlier
// foldable group cannot be chosen at that moment. Unfolds are not explored (they return to an
// earlier state). An order ends when every group is folded (won or lost: a lost one is a dead
// end, the game shakes and unfolds) or when no press folds anything (stuck).
//
// How they stay small (level_solver.cpp): which groups a press can fold depends only on the set
// of groups folded so far, so the order counts are sums over sets; a win pair whose outcome is
// already certain (both parts will never move again, or the one that still moves will surely
// land above the other) is settled early, which cuts every order that must lose; and states
// are merged on what the remaining folds and the unsettled win pairs can still see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fold/fold_rules.h"

namespace level_tools {

struct SolveOptions {
  size_t maxStates = 2'000'000;  // distinct states each question explores before it gives up
  // Sorting orders beyond this magnitude are reported. From within 2^28 a fold cannot wrap int32.
  int64_t orderLimit = int64_t{1} << 28;
  // SolveLevel only: count every fold order, and search for an order that leaves the range.
  bool countOrders = false;
  bool checkSafeRange = false;

  static SolveOptions Everything() {
    SolveOptions options;
    options.countOrders = true;
    options.checkSafeRange = true;
    return options;
  }
};

enum class Verdict { Solvable, Unsolvable, Unknown };
const char* VerdictName(Verdict verdict);  // "solvable", "unsolvable", "unknown"

// FindWinningOrder: the first winning order in group-index order, and for each of its folds the
// part a press would fold it by. Orders whose sorting orders leave the safe range do not count.
struct WinSearch {
  Verdict verdict = Verdict::Unknown;
  std::vector<int> groups;
  std::vector<int> presses;
  size_t statesExplored = 0;
};
WinSearch FindWinningOrder(const fold_rules::LevelDef& level, const SolveOptions& options = {});

// CountOrders: counts of fold orders (sequences of groups), saturating at UINT64_MAX.
struct OrderCounts {
  uint64_t orders = 0;
  uint64_t winning = 0;
  uint64_t lost = 0;   // every group folded, win condition false
  uint64_t stuck = 0;  // groups left, but no press folds one
  size_t statesExplored = 0;
  bool truncated = false;  // maxStates reached: the counts are lower bounds
};
OrderCounts CountOrders(const fold_rules::LevelDef& level, const SolveOptions& options = {});

// Whether some fold order drives a sorting order beyond orderLimit (the game's int32 orders
// would then be near wrapping). Unknown when the search for one was cut short.
enum class Overflow { No, Yes, Unknown };
Overflow FindOrderOverflow(const fold_rules::LevelDef& level, const SolveOptions& options = {});

// Whether the win pairs ask for the impossible: a pair of a part with itself, or pairs that
// chain back to where they started (a above b, b above c, c above a). Strict order on integers
// has no cycle, so such a level wins in no order whatever the folds do. Fills `cycle` with the
// parts of one such chain (first part repeated at the end) when given.
bool WinPairsContradict(const fold_rules::LevelDef& level, std::vector<int>* cycle = nullptr);

// The questions the options ask, as the content tools report them.
struct SolveResult {
  Verdict verdict = Verdict::Unknown;
  uint64_t ordersTried = 0;
  uint64_t winningOrders = 0;
  uint64_t lostOrders = 0;
  uint64_t stuckOrders = 0;
  size_t statesExplored = 0;       // by the search for a winning order
  size_t countStatesExplored = 0;  // by the counting, when asked
  bool truncated = false;          // the counting was cut short: the counts are lower bounds
  bool counted = false;            // the counts were asked for (SolveOptions::countOrders)
  bool rangeChecked = false;       // the safe range was asked for (SolveOptions::checkSafeRange)
  bool contradictory = false;      // the win pairs contradict themselves: refuted without a search
  bool ordersOverflow = false;
  bool overflowUnknown = false;  // the search for an overflowing order was cut short
  // One winning order, and for each of its folds the part a press would fold it by.
  std::vector<int> winningGroups;
  std::vector<int> winningPresses;
};

SolveResult SolveLevel(const fold_rules::LevelDef& level, const SolveOptions& options = {});
// SolveLevel's questions one at a time, for a caller that spreads them over several turns:
// the winning order first, then (each filling its part of `result`) the safe range and the counts.
SolveResult SolveWinningOrder(const fold_rules::LevelDef& level, const SolveOptions& options = {});
void SolveSafeRange(const fold_rules::LevelDef& level, const SolveOptions& options, SolveResult& result);
void SolveOrderCounts(const fold_rules::LevelDef& level, const SolveOptions& options, SolveResult& result);

// The groups a press can fold in `state`, ascending; each with the first part (in the group's
// list order) whose press folds it.
struct PressChoice {
  int group;
  int part;
};
std::vector<PressChoice> PressChoices(const fold_rules::LevelDef& level,
                                      const fold_rules::PuzzleState& state);

}  // namespace level_tools
