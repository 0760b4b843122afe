// The fold puzzle's arithmetic in one place: the draw-order rewrite of a folding group, the fold
// counters, the win test and the press rule. The components (Part, FoldGroup, GameController)
// and the content tools' solver both call these, so the game and its checker cannot disagree.
#pragma once

#include <cstdint>
#include <vector>

namespace fold_rules {

// The floor above which a folding group is drawn: the highest order among the overlap parts,
// never below 0.
int32_t OverlapFloor(const std::vector<int32_t>& overlapOrders);

// Rewrites the orders of a group's parts (in the group's list order) at the half-way point:
// ranks are mirrored and the group is lifted (folding, status 0) above its former orders and the
// floor, or lowered back (unfolding, status 1 or more) by the same amount.
void ChangeSortingOrder(std::vector<int32_t>& partOrders, int32_t overlapFloor, bool folding);

// The counter moves at the end of a fold or an unfold of group `g`. `status` holds every
// group's counter; prev and next are index lists into it.
void ApplyFoldCounters(std::vector<int32_t>& status, int g, const std::vector<int>& prev, const std::vector<int>& next);
void ApplyUnfoldCounters(std::vector<int32_t>& status, int g, const std::vector<int>& prev,
                         const std::vector<int>& next);

// Pairs (first, second) of orders: each first must be strictly above its second. An empty or
// odd-length condition holds for every complete fold.
bool CheckWin(const std::vector<int32_t>& winConditionOrders);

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

  // The group a press on `part` folds now: the first in list order that holds the part and has
  // status 0; -1 when there is none (the press would unfold instead).
  int GroupForPress(int part) const;
  void Fold(int group);  // the group must have status 0
  void UnfoldTop();      // the history must not be empty

 private:
  const LevelDef* level_;
  std::vector<int32_t> orders_;
  std::vector<int32_t> status_;
  std::vector<int> history_;
};

}  // namespace fold_rules
