/*
 * Answers three questions about a level by depth-first search over the folds presses can make:
 * Finder looks for a winning order, Counter counts orders, and OverflowFinder looks for one that
 * leaves the safe range. The searches share a pattern: prune, look the state up in a memo, spend
 * one state of the budget, then fold each choice on a copy and recurse. Folded groups travel as
 * bits of a 64-bit mask. Results enter a memo only while the search is uncut, so a partial answer
 * is not reused as a full one. The public functions build the SolverModel and combine the answers.
 */
#include "level_solver.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "solver_model.h"

namespace level_tools {
namespace {

// Comparing against max - b keeps the test itself from wrapping: with b = 2 and a = max - 1, a
// exceeds max - 2 and the result stays at max.
uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
  return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

// The group index must be from 0 to 63. The 64-bit one matters, since shifting a plain int would
// fail for the higher groups.
uint64_t Bit(int g) {
  return uint64_t{1} << g;
}

// With all = 1111 and folded = 0101 in binary, two bits remain, so 2 folds are left.
size_t FoldsLeft(uint64_t folded, uint64_t all) {
  return static_cast<size_t>(__builtin_popcountll(all & ~folded));
}

// The first winning order in group-index order: a depth-first search that skips states known to
// lose, states whose win pairs must fail, and states it has seen fail under another name.
class Finder {
 public:
  Finder(const SolverModel& model, const SolveOptions& options) : model_(model), options_(options) {}

  // Search appends the winning folds while it unwinds, deepest first, so both lists are reversed
  // to playing order. After a cut search a failure proves nothing, because an unvisited branch
  // might win, hence Unknown.
  WinSearch Run() {
    WinSearch result;
    const fold_rules::PuzzleState start(model_.level());
    const bool won = Search(start, 0);
    result.statesExplored = states_;
    if (won) {
      result.verdict = Verdict::Solvable;
      std::reverse(groups_.begin(), groups_.end());
      std::reverse(presses_.begin(), presses_.end());
      result.groups = std::move(groups_);
      result.presses = std::move(presses_);
    } else {
      result.verdict = cut_ ? Verdict::Unknown : Verdict::Unsolvable;
    }
    return result;
  }

 private:
  bool Search(const fold_rules::PuzzleState& state, uint64_t folded) {
    if (folded == model_.allGroups()) return state.IsWon();
    // Judge must run before Key: it sets watch_, which Key then reads to tell states apart.
    if (model_.Judge(state.orders(), folded, watch_) == SolverModel::Outlook::Dead) return false;
    // When no remaining fold can take an order past the limit, the range check on each child below
    // is skipped.
    const bool safe = SolverModel::OrdersStaySafe(state.orders(), FoldsLeft(folded, model_.allGroups()),
                                                  options_.orderLimit);
    model_.Key(state.orders(), folded, watch_, safe, scratch_);
    if (failed_.count(scratch_)) return false;
    // The budget is tested after the memo lookup, so meeting a known state again costs nothing.
    if (states_ >= options_.maxStates) {
      cut_ = true;
      return false;
    }
    ++states_;
    std::string key = scratch_;  // the scratch key is reused by the states below
    // The choices are local because the loop still needs them after a recursive call. status_ can
    // be shared, as it is read before the first recursion and not afterwards.
    std::vector<PressChoice> choices;
    model_.StatusFor(folded, status_);
    model_.Choices(status_, choices);
    for (const PressChoice& choice : choices) {
      fold_rules::PuzzleState next = state;
      next.Fold(choice.group, foldScratch_);
      if (!safe && !SolverModel::InRange(next.orders(), options_.orderLimit)) continue;
      if (Search(next, folded | Bit(choice.group))) {
        groups_.push_back(choice.group);
        presses_.push_back(choice.part);
        return true;
      }
      // Leaving here also skips the insert below: this state has not been searched to the end and
      // must not be recorded as failed.
      if (cut_) return false;
    }
    failed_.insert(std::move(key));
    return false;
  }

  const SolverModel& model_;
  const SolveOptions& options_;
  std::unordered_set<std::string> failed_;
  size_t states_ = 0;
  bool cut_ = false;
  std::vector<int> groups_, presses_;  // the winning order, last fold first
  PartBits watch_;
  std::string scratch_;
  std::vector<int32_t> status_;
  fold_rules::FoldScratch foldScratch_;
};

// The counts. Orders, complete orders and stuck ones follow from the folded set alone (which
// groups a press can fold depends on nothing else), so they are summed over sets; winning
// orders are summed over states merged on what the win pairs can still see, and a state whose
// pairs are all settled takes its count from the sets.
class Counter {
 public:
  Counter(const SolverModel& model, const SolveOptions& options) : model_(model), options_(options) {}

  // Sets runs first and draws on the same budget as Wins. Lost orders are the complete ones that
  // do not win, so 10 complete and 3 winning give 7 lost; the comparison keeps the unsigned
  // subtraction from wrapping. With noneWin the search for wins is skipped altogether.
  OrderCounts Run(bool noneWin) {
    OrderCounts counts;
    const SetCounts sets = Sets(0);
    const fold_rules::PuzzleState start(model_.level());
    counts.orders = sets.orders;
    counts.stuck = sets.stuck;
    counts.winning = noneWin ? 0 : Wins(start, 0);
    counts.lost = sets.complete >= counts.winning ? sets.complete - counts.winning : 0;
    counts.statesExplored = states_;
    counts.truncated = truncated_;
    return counts;
  }

 private:
  struct SetCounts {
    uint64_t orders = 0, complete = 0, stuck = 0;
  };

  bool Spend() {
    if (states_ >= options_.maxStates) {
      truncated_ = true;
      return false;
    }
    ++states_;
    return true;
  }

  // Sums the outcomes of the folds possible from this set. With two groups that can be folded
  // freely, the full set gives {1, 1, 0}, each single-group set passes that on, and the empty set
  // adds them to 2 orders, 2 complete and 0 stuck. Out of budget it returns zeros, which keeps the
  // sums lower bounds.
  SetCounts Sets(uint64_t folded) {
    if (folded == model_.allGroups()) return {1, 1, 0};
    if (auto it = sets_.find(folded); it != sets_.end()) return it->second;
    if (!Spend()) return {};
    std::vector<int32_t> status;
    std::vector<PressChoice> choices;
    model_.StatusFor(folded, status);
    model_.Choices(status, choices);
    SetCounts counts;
    if (choices.empty()) {
      // Nothing can be folded: this is one order, ended but not complete, and it counts as stuck.
      counts = {1, 0, 1};
    } else {
      for (const PressChoice& choice : choices) {
        const SetCounts child = Sets(folded | Bit(choice.group));
        counts.orders = SaturatingAdd(counts.orders, child.orders);
        counts.complete = SaturatingAdd(counts.complete, child.complete);
        counts.stuck = SaturatingAdd(counts.stuck, child.stuck);
      }
    }
    if (!truncated_) sets_.emplace(folded, counts);
    return counts;
  }

  uint64_t Wins(const fold_rules::PuzzleState& state, uint64_t folded) {
    if (folded == model_.allGroups()) return state.IsWon() ? 1 : 0;
    switch (model_.Judge(state.orders(), folded, watch_)) {
      case SolverModel::Outlook::Dead:
        return 0;
      case SolverModel::Outlook::Won:
        // The win pairs are already settled in favour, so each way of completing the folds counts
        // as a win and the sorting orders no longer matter.
        return Sets(folded).complete;
      case SolverModel::Outlook::Open:
        break;
    }
    const bool safe = SolverModel::OrdersStaySafe(state.orders(), FoldsLeft(folded, model_.allGroups()),
                                                  options_.orderLimit);
    model_.Key(state.orders(), folded, watch_, safe, scratch_);
    if (auto it = wins_.find(scratch_); it != wins_.end()) return it->second;
    if (!Spend()) return 0;
    std::string key = scratch_;
    std::vector<int32_t> status;
    std::vector<PressChoice> choices;
    model_.StatusFor(folded, status);
    model_.Choices(status, choices);
    uint64_t wins = 0;
    for (const PressChoice& choice : choices) {
      fold_rules::PuzzleState next = state;
      next.Fold(choice.group, foldScratch_);
      if (!safe && !SolverModel::InRange(next.orders(), options_.orderLimit)) continue;
      wins = SaturatingAdd(wins, Wins(next, folded | Bit(choice.group)));
    }
    // Once truncated, the sum may lack whole branches, so it is returned but not stored.
    if (!truncated_) wins_.emplace(std::move(key), wins);
    return wins;
  }

  const SolverModel& model_;
  const SolveOptions& options_;
  std::unordered_map<uint64_t, SetCounts> sets_;
  std::unordered_map<std::string, uint64_t> wins_;
  size_t states_ = 0;
  bool truncated_ = false;
  PartBits watch_;
  std::string scratch_;
  fold_rules::FoldScratch foldScratch_;
};

// Some fold order whose orders leave the range: a search over states merged on the orders the
// remaining folds read, which stops at a state from which no order can leave it.
class OverflowFinder {
 public:
  OverflowFinder(const SolverModel& model, const SolveOptions& options)
      : model_(model), options_(options), none_(model.NoParts()) {}

  Overflow Run() {
    const fold_rules::PuzzleState start(model_.level());
    if (Search(start, 0)) return Overflow::Yes;
    return cut_ ? Overflow::Unknown : Overflow::No;
  }

 private:
  bool Search(const fold_rules::PuzzleState& state, uint64_t folded) {
    if (SolverModel::OrdersStaySafe(state.orders(), FoldsLeft(folded, model_.allGroups()),
                                    options_.orderLimit))
      return false;
    // Win pairs have no bearing on overflow, so no parts are watched and more states merge. The
    // safe flag is false because safe states have already returned above.
    model_.Key(state.orders(), folded, none_, false, scratch_);
    if (safe_.count(scratch_)) return false;
    if (states_ >= options_.maxStates) {
      cut_ = true;
      return false;
    }
    ++states_;
    std::string key = scratch_;
    std::vector<int32_t> status;
    std::vector<PressChoice> choices;
    model_.StatusFor(folded, status);
    model_.Choices(status, choices);
    for (const PressChoice& choice : choices) {
      fold_rules::PuzzleState next = state;
      next.Fold(choice.group, foldScratch_);
      // The check comes right after the fold, so an order that leaves the range counts even if it
      // would later get stuck or lose.
      if (!SolverModel::InRange(next.orders(), options_.orderLimit)) return true;
      if (Search(next, folded | Bit(choice.group))) return true;
      if (cut_) return false;
    }
    safe_.insert(std::move(key));
    return false;
  }

  const SolverModel& model_;
  const SolveOptions& options_;
  std::unordered_set<std::string> safe_;
  size_t states_ = 0;
  bool cut_ = false;
  const PartBits none_;
  std::string scratch_;
  fold_rules::FoldScratch foldScratch_;
};

}  // namespace

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Solvable:
      return "solvable";
    case Verdict::Unsolvable:
      return "unsolvable";
    case Verdict::Unknown:
      return "unknown";
  }
  return "unknown";
}

// Treats each pair (a, b) as an edge from a to b and looks for a cycle. Pairs (0,1), (1,2), (2,0)
// put 0, 1, 2 on the path, then meet 0 again and report 0, 1, 2, 0. A pair (3,3) meets itself at
// once and reports 3, 3. Pairs naming a part outside the level are skipped.
bool WinPairsContradict(const fold_rules::LevelDef& level, std::vector<int>* cycle) {
  const std::vector<int>& win = level.winCondition;
  if (win.empty() || win.size() % 2 != 0) return false;  // such a condition holds in every order
  const size_t parts = level.startOrders.size();
  std::vector<std::vector<int>> above(parts);  // above[a]: the parts a must lie above
  for (size_t i = 0; i + 1 < win.size(); i += 2) {
    const int a = win[i], b = win[i + 1];
    if (a < 0 || b < 0 || static_cast<size_t>(a) >= parts || static_cast<size_t>(b) >= parts) continue;
    above[static_cast<size_t>(a)].push_back(b);
  }
  // An iterative depth-first search: a part met again while still on the path closes a cycle.
  enum : uint8_t { Unseen, OnPath, Done };
  std::vector<uint8_t> mark(parts, Unseen);
  std::vector<std::pair<int, size_t>> path;  // part, next edge to follow
  for (size_t root = 0; root < parts; ++root) {
    if (mark[root] != Unseen) continue;
    path.push_back({static_cast<int>(root), 0});
    mark[root] = OnPath;
    while (!path.empty()) {
      // These references point into path, and the push_back below may move its storage, so neither
      // may be used after it. The edge is advanced before the push, so the search resumes at the
      // next one.
      auto& [part, edge] = path.back();
      const std::vector<int>& out = above[static_cast<size_t>(part)];
      if (edge == out.size()) {
        mark[static_cast<size_t>(part)] = Done;
        path.pop_back();
        continue;
      }
      const int next = out[edge++];
      if (mark[static_cast<size_t>(next)] == OnPath) {
        if (cycle) {
          cycle->clear();
          // Parts that merely led to the cycle are dropped: with the path 4, 0, 1 and next = 0,
          // the cycle is 0, 1, 0.
          size_t from = 0;
          while (path[from].first != next) ++from;
          for (size_t k = from; k < path.size(); ++k) cycle->push_back(path[k].first);
          cycle->push_back(next);
        }
        return true;
      }
      // A part marked Done was fully followed without closing a cycle, so it need not be entered
      // again.
      if (mark[static_cast<size_t>(next)] == Unseen) {
        mark[static_cast<size_t>(next)] = OnPath;
        path.push_back({next, 0});
      }
    }
  }
  return false;
}

WinSearch FindWinningOrder(const fold_rules::LevelDef& level, const SolveOptions& options) {
  const SolverModel model(level);
  if (!model.fits()) return {};
  if (WinPairsContradict(level)) {
    WinSearch refuted;
    refuted.verdict = Verdict::Unsolvable;
    return refuted;
  }
  return Finder(model, options).Run();
}

OrderCounts CountOrders(const fold_rules::LevelDef& level, const SolveOptions& options) {
  const SolverModel model(level);
  if (!model.fits()) {
    // Zero counts marked truncated are still valid lower bounds for a level the model cannot hold.
    OrderCounts counts;
    counts.truncated = true;
    return counts;
  }
  return Counter(model, options).Run(WinPairsContradict(level));
}

Overflow FindOrderOverflow(const fold_rules::LevelDef& level, const SolveOptions& options) {
  const SolverModel model(level);
  if (!model.fits()) return Overflow::Unknown;
  return OverflowFinder(model, options).Run();
}

SolveResult SolveWinningOrder(const fold_rules::LevelDef& level, const SolveOptions& options) {
  SolveResult result;
  WinSearch win = FindWinningOrder(level, options);
  result.verdict = win.verdict;
  // An exhausted search also ends in Unsolvable, so the pairs are tested again to tell the two
  // causes apart.
  result.contradictory = win.verdict == Verdict::Unsolvable && WinPairsContradict(level);
  result.winningGroups = std::move(win.groups);
  result.winningPresses = std::move(win.presses);
  result.statesExplored = win.statesExplored;
  return result;
}

void SolveSafeRange(const fold_rules::LevelDef& level, const SolveOptions& options, SolveResult& result) {
  const Overflow overflow = FindOrderOverflow(level, options);
  result.rangeChecked = true;
  result.ordersOverflow = overflow == Overflow::Yes;
  result.overflowUnknown = overflow == Overflow::Unknown;
}

// Call this after SolveWinningOrder has filled the result, since the verdict is read below to
// raise counts that were cut short.
void SolveOrderCounts(const fold_rules::LevelDef& level, const SolveOptions& options, SolveResult& result) {
  const OrderCounts counts = CountOrders(level, options);
  result.counted = true;
  result.ordersTried = counts.orders;
  result.winningOrders = counts.winning;
  result.lostOrders = counts.lost;
  result.stuckOrders = counts.stuck;
  result.countStatesExplored = counts.statesExplored;
  result.truncated = counts.truncated;
  // Counts cut short are lower bounds; a winning order found is one of them.
  if (result.verdict == Verdict::Solvable && result.winningOrders == 0) result.winningOrders = 1;
  if (result.verdict == Verdict::Solvable && result.ordersTried == 0) result.ordersTried = 1;
}

// The winning order comes first because the counts read its verdict. Each question builds its own
// searcher, so each gets the full maxStates.
SolveResult SolveLevel(const fold_rules::LevelDef& level, const SolveOptions& options) {
  SolveResult result = SolveWinningOrder(level, options);
  if (options.checkSafeRange) SolveSafeRange(level, options, result);
  if (options.countOrders) SolveOrderCounts(level, options, result);
  return result;
}

std::vector<PressChoice> PressChoices(const fold_rules::LevelDef& level,
                                      const fold_rules::PuzzleState& state) {
  // A press folds only a group with status 0, so only those groups' parts need asking; the
  // game's own rule (GroupForPress) decides which group each press folds.
  std::vector<PressChoice> choices;
  const std::vector<int32_t>& status = state.status();
  for (size_t g = 0; g < level.groups.size(); ++g) {
    if (status[g] != 0) continue;
    for (int p : level.groups[g].parts) {
      // If part p lies in groups 0 and 1 and both can be folded, pressing p folds group 0, so
      // group 1 is listed only if another of its parts leads to it. One such part is enough, hence
      // the break.
      if (state.GroupForPress(p) == static_cast<int>(g)) {
        choices.push_back({static_cast<int>(g), p});
        break;
      }
    }
  }
  return choices;
}

}  // namespace level_tools
