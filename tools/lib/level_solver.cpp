#include "level_solver.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace level_tools {
namespace {

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
  return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

struct Counts {
  uint64_t orders = 0, wins = 0, lost = 0, stuck = 0;
  void Add(const Counts& o) {
    orders = SaturatingAdd(orders, o.orders);
    wins = SaturatingAdd(wins, o.wins);
    lost = SaturatingAdd(lost, o.lost);
    stuck = SaturatingAdd(stuck, o.stuck);
  }
};

// The whole future of a state follows from its sorting orders and counters. `key` is reused, so
// a look-up of a state seen before allocates nothing.
void StateKey(const fold_rules::PuzzleState& state, std::string& key) {
  const auto& orders = state.orders();
  const auto& status = state.status();
  key.resize((orders.size() + status.size()) * sizeof(int32_t));
  std::memcpy(key.data(), orders.data(), orders.size() * sizeof(int32_t));
  std::memcpy(key.data() + orders.size() * sizeof(int32_t), status.data(), status.size() * sizeof(int32_t));
}

class Search {
 public:
  Search(const fold_rules::LevelDef& level, const SolveOptions& options, SolveResult& result)
      : level_(level), options_(options), result_(result) {}

  Counts Explore(const fold_rules::PuzzleState& state) {
    if (state.IsComplete()) return state.IsWon() ? Counts{1, 1, 0, 0} : Counts{1, 0, 1, 0};
    // One fold left: evaluating it costs about what a look-up would, so it is not remembered.
    if (state.history().size() + 1 == level_.groups.size()) return ExploreLastFold(state);
    StateKey(state, scratch_);
    if (auto it = memo_.find(scratch_); it != memo_.end()) return it->second;
    std::string key = scratch_;  // the scratch buffer is reused by the states below
    if (entered_ >= options_.maxStates) {
      result_.truncated = true;
      return {};
    }
    ++entered_;
    Counts counts;
    if (!ForEachChild(state, [&](fold_rules::PuzzleState& next, const PressChoice&) {
          counts.Add(Explore(next));
          return false;
        })) {
      counts = {1, 0, 0, 1};
    }
    memo_.emplace(std::move(key), counts);
    return counts;
  }

  // Follows children with wins from the start; the memo holds every state on the way.
  void TraceWin(fold_rules::PuzzleState state) {
    while (!state.IsComplete()) {
      int group = -1, part = -1;
      ForEachChild(state, [&](fold_rules::PuzzleState& next, const PressChoice& choice) {
        if (WinsFrom(next) == 0) return false;
        group = choice.group;
        part = choice.part;
        return true;
      });
      if (group < 0) return;
      result_.winningGroups.push_back(group);
      result_.winningPresses.push_back(part);
      state.Fold(group);
    }
  }

  size_t states() const { return entered_; }

 private:
  Counts ExploreLastFold(const fold_rules::PuzzleState& state) {
    if (entered_ >= options_.maxStates) {
      result_.truncated = true;
      return {};
    }
    ++entered_;
    return LastFoldCounts(state);
  }

  Counts LastFoldCounts(const fold_rules::PuzzleState& state) {
    Counts counts;
    if (!ForEachChild(state, [&](fold_rules::PuzzleState& next, const PressChoice&) {
          counts.Add(next.IsWon() ? Counts{1, 1, 0, 0} : Counts{1, 0, 1, 0});
          return false;
        })) {
      counts = {1, 0, 0, 1};
    }
    return counts;
  }

  // Calls visit(child, choice) for each state one press away whose orders stay in range, until
  // visit returns true; false when no press folds anything.
  template <class Visit>
  bool ForEachChild(const fold_rules::PuzzleState& state, Visit&& visit) {
    const std::vector<PressChoice> choices = PressChoices(level_, state);
    for (const PressChoice& choice : choices) {
      fold_rules::PuzzleState next = state;
      next.Fold(choice.group, foldScratch_);
      if (!OrdersInRange(next)) {
        result_.ordersOverflow = true;
        continue;
      }
      if (visit(next, choice)) break;
    }
    return !choices.empty();
  }

  uint64_t WinsFrom(const fold_rules::PuzzleState& state) {
    if (state.IsComplete()) return state.IsWon() ? 1 : 0;
    if (state.history().size() + 1 == level_.groups.size()) return LastFoldCounts(state).wins;
    StateKey(state, scratch_);
    auto it = memo_.find(scratch_);
    return it == memo_.end() ? 0 : it->second.wins;
  }

  bool OrdersInRange(const fold_rules::PuzzleState& state) const {
    for (int32_t order : state.orders()) {
      if (order > options_.orderLimit || order < -options_.orderLimit) return false;
    }
    return true;
  }

  const fold_rules::LevelDef& level_;
  const SolveOptions& options_;
  SolveResult& result_;
  std::unordered_map<std::string, Counts> memo_;
  size_t entered_ = 0;  // distinct states whose exploration began
  std::string scratch_;
  // The draw-order rewrite's buffers: one search folds millions of times and allocates for none.
  fold_rules::FoldScratch foldScratch_;
};

}  // namespace

std::vector<PressChoice> PressChoices(const fold_rules::LevelDef& level, const fold_rules::PuzzleState& state) {
  // A press folds only a group with status 0, so only those groups' parts need asking; the
  // game's own rule (GroupForPress) decides which group each press folds.
  std::vector<PressChoice> choices;
  const std::vector<int32_t>& status = state.status();
  for (size_t g = 0; g < level.groups.size(); ++g) {
    if (status[g] != 0) continue;
    for (int p : level.groups[g].parts) {
      if (state.GroupForPress(p) == static_cast<int>(g)) {
        choices.push_back({static_cast<int>(g), p});
        break;
      }
    }
  }
  return choices;
}

SolveResult SolveLevel(const fold_rules::LevelDef& level, const SolveOptions& options) {
  SolveResult result;
  Search search(level, options, result);
  const fold_rules::PuzzleState start(level);
  const Counts counts = search.Explore(start);
  result.ordersTried = counts.orders;
  result.winningOrders = counts.wins;
  result.lostOrders = counts.lost;
  result.stuckOrders = counts.stuck;
  result.statesExplored = search.states();
  if (counts.wins > 0) search.TraceWin(start);
  return result;
}

}  // namespace level_tools
