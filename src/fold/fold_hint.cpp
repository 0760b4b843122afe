#include "fold/fold_hint.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

namespace fold_rules {
namespace {

// The part whose press folds `group` in `state`: the first of its parts for which the press
// rule picks this group; -1 when every press on its parts folds an earlier group.
int PressFor(const LevelDef& level, const PuzzleState& state, int group) {
  for (int part : level.groups[static_cast<size_t>(group)].parts) {
    if (state.GroupForPress(part) == group) return part;
  }
  return -1;
}

class Search {
 public:
  Search(const LevelDef& level, size_t maxStates) : level_(level), maxStates_(maxStates) {}

  // The first group of a winning order from `state`; -1 when there is none (or the search gave up).
  int WinningNext(const PuzzleState& state) {
    for (size_t g = 0; g < level_.groups.size(); ++g) {
      if (state.status()[g] != 0 || PressFor(level_, state, static_cast<int>(g)) < 0) continue;
      PuzzleState next = state;
      next.Fold(static_cast<int>(g));
      if (CanWin(next)) return static_cast<int>(g);
    }
    return -1;
  }

  bool CanWin(const PuzzleState& state) {
    if (state.IsComplete()) return state.IsWon();
    const std::string key = Key(state);
    if (dead_.count(key)) return false;
    if (dead_.size() >= maxStates_) return false;
    if (WinningNext(state) >= 0) return true;
    dead_.insert(key);
    return false;
  }

 private:
  static std::string Key(const PuzzleState& state) {
    std::string key(sizeof(int32_t) * (state.orders().size() + state.status().size()), '\0');
    std::memcpy(key.data(), state.orders().data(), sizeof(int32_t) * state.orders().size());
    std::memcpy(key.data() + sizeof(int32_t) * state.orders().size(), state.status().data(),
                sizeof(int32_t) * state.status().size());
    return key;
  }

  const LevelDef& level_;
  size_t maxStates_;
  std::unordered_set<std::string> dead_;
};

// The history left by a press on `part` that folds nothing: the top is undone, and undoing goes
// on while the undone group did not hold the part and folds remain.
size_t KeptAfterUnfoldPress(const LevelDef& level, const std::vector<int>& history, int part) {
  size_t kept = history.size();
  while (kept > 0) {
    const auto& parts = level.groups[static_cast<size_t>(history[kept - 1])].parts;
    --kept;
    if (std::find(parts.begin(), parts.end(), part) != parts.end()) break;
  }
  return kept;
}

}  // namespace

Hint NextHint(const LevelDef& level, const std::vector<int>& history, size_t maxStates) {
  // The states after each prefix of the history; a fold the press rule could not make ends it.
  std::vector<PuzzleState> prefixes{PuzzleState(level)};
  for (int g : history) {
    const PuzzleState& last = prefixes.back();
    if (g < 0 || static_cast<size_t>(g) >= level.groups.size() ||
        last.status()[static_cast<size_t>(g)] != 0 || PressFor(level, last, g) < 0) {
      return {};
    }
    PuzzleState next = last;
    next.Fold(g);
    prefixes.push_back(std::move(next));
  }
  const PuzzleState& now = prefixes.back();
  if (now.IsComplete()) return {};

  Search search(level, maxStates);
  if (const int g = search.WinningNext(now); g >= 0) {
    return {Hint::Kind::Fold, PressFor(level, now, g), g, history.size() + 1};
  }
  for (size_t keep = history.size(); keep-- > 0;) {
    if (!search.CanWin(prefixes[keep])) continue;
    // A part of the first group to undo reads best ("press this fold to take it back"); any
    // other part that lands on the same prefix will do.
    std::vector<int> candidates = level.groups[static_cast<size_t>(history[keep])].parts;
    for (size_t part = 0; part < level.startOrders.size(); ++part)
      candidates.push_back(static_cast<int>(part));
    for (int p : candidates) {
      if (now.GroupForPress(p) >= 0 || KeptAfterUnfoldPress(level, history, p) != keep) continue;
      return {Hint::Kind::Unfold, p, history[keep], keep};
    }
  }
  return {};
}

}  // namespace fold_rules
