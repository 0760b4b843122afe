// The fold puzzle's arithmetic in one place: the draw-order rewrite of a folding group, the fold
// counters, the win test and the press rule. The components (Part, FoldGroup, GameController)
// and the content tools' solver both call these, so the game and its checker cannot disagree.
// The rules that read parts and groups take accessors, so each caller keeps its own storage
// (components through references, the solver through indices) and the rule is written once.
//
//   fold_rules::FoldScratch scratch;            // the caller's buffers, reused across calls
//   fold_rules::PuzzleState state(level);
//   int g = state.GroupForPress(part);          // the press rule
//   if (g >= 0) state.Fold(g, scratch);         // the draw-order rewrite and the counters
//   bool won = state.IsComplete() && state.IsWon();
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace fold_rules {

// Buffers the draw-order rewrite works in. A caller that folds often (the solver) keeps one and
// passes it to every call, so folding allocates nothing; its contents mean nothing between calls.
struct FoldScratch {
  std::vector<int32_t> levels;
  std::vector<int32_t> groupOrders;
  std::vector<int32_t> overlapOrders;
};

// The floor above which a folding group is drawn: the highest order among the overlap parts,
// never below 0.
int32_t OverlapFloor(const std::vector<int32_t>& overlapOrders);

// Rewrites the orders of a group's parts (in the group's list order) at the half-way point:
// ranks are mirrored and the group is lifted (folding, status 0) above its former orders and the
// floor, or lowered back (unfolding, status 1 or more) by the same amount.
void ChangeSortingOrder(std::vector<int32_t>& partOrders, int32_t overlapFloor, bool folding,
                        std::vector<int32_t>& scratch);

// The whole rewrite of one group at its half-way point: the floor from the overlap parts' orders,
// then ChangeSortingOrder over the group's parts. `orderOf(p)` reads a part's order (nullopt for
// a part that is gone: it is skipped), `setOrder(p, order)` writes it.
template <class Parts, class Overlap, class OrderOf, class SetOrder>
void RewriteGroupOrders(const Parts& parts, const Overlap& overlap, bool folding, OrderOf&& orderOf,
                        SetOrder&& setOrder, FoldScratch& scratch) {
  scratch.overlapOrders.clear();
  for (const auto& p : overlap) {
    if (const std::optional<int32_t> order = orderOf(p)) scratch.overlapOrders.push_back(*order);
  }
  scratch.groupOrders.clear();
  for (const auto& p : parts) {
    if (const std::optional<int32_t> order = orderOf(p)) scratch.groupOrders.push_back(*order);
  }
  ChangeSortingOrder(scratch.groupOrders, OverlapFloor(scratch.overlapOrders), folding, scratch.levels);
  size_t i = 0;
  for (const auto& p : parts) {
    if (orderOf(p)) setOrder(p, scratch.groupOrders[i++]);
  }
}

// The counter moves at the end of a fold or an unfold of group `g`. `status` holds every
// group's counter; prev and next are index lists into it.
void ApplyFoldCounters(std::vector<int32_t>& status, int g, const std::vector<int>& prev,
                       const std::vector<int>& next);
void ApplyUnfoldCounters(std::vector<int32_t>& status, int g, const std::vector<int>& prev,
                         const std::vector<int>& next);

// The win test: the win condition's orders read as pairs (first, second), each first strictly
// above its second. An empty or odd-length condition holds for every complete fold.
// `orderOf(i)` is the order of the condition's i-th entry.
template <class OrderOf>
bool CheckWin(size_t count, OrderOf&& orderOf) {
  if (count == 0 || count % 2 != 0) return true;
  for (size_t i = 0; i + 1 < count; i += 2) {
    if (!(orderOf(i) > orderOf(i + 1))) return false;
  }
  return true;
}
inline bool CheckWin(const std::vector<int32_t>& winConditionOrders) {
  return CheckWin(winConditionOrders.size(), [&](size_t i) { return winConditionOrders[i]; });
}

// The press rule: the group a press on a part folds now is the first in list order that holds
// the part and has status 0; -1 when there is none (the press unfolds instead).
// `statusOf(g)` and `holdsPart(g)` answer for the g-th group of `count`.
template <class StatusOf, class HoldsPart>
int GroupForPress(size_t count, StatusOf&& statusOf, HoldsPart&& holdsPart) {
  for (size_t g = 0; g < count; ++g) {
    if (statusOf(g) == 0 && holdsPart(g)) return static_cast<int>(g);
  }
  return -1;
}

// The state of one level as the solver and the checker see it: parts by index, groups by index.
struct GroupDef {
  std::vector<int> parts;
  std::vector<int> prev;
  std::vector<int> next;
  std::vector<int> overlap;
};

struct LevelDef {
  std::vector<int32_t> startOrders;  // per part
  std::vector<GroupDef> groups;      // in the controller's list order
  std::vector<int> winCondition;     // part indices, read as pairs
};

class PuzzleState {
 public:
  explicit PuzzleState(const LevelDef& level);

  const std::vector<int32_t>& orders() const { return orders_; }
  const std::vector<int32_t>& status() const { return status_; }
  const std::vector<int>& history() const { return history_; }
  bool IsComplete() const { return history_.size() == level_->groups.size(); }
  bool IsWon() const;

  // The press rule (fold_rules::GroupForPress) on this state.
  int GroupForPress(int part) const;
  void Fold(int group, FoldScratch& scratch);  // the group must have status 0
  void UnfoldTop(FoldScratch& scratch);        // the history must not be empty
  // The same with buffers of their own, for callers that fold rarely.
  void Fold(int group);
  void UnfoldTop();

 private:
  const LevelDef* level_;
  std::vector<int32_t> orders_;
  std::vector<int32_t> status_;
  std::vector<int> history_;
};

}  // namespace fold_rules
