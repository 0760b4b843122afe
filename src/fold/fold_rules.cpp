/*
 * Computes draw orders, fold counters and the win and press results on plain integers, with no
 * engine objects. PuzzleState ties them together for one level: a fold rewrites the orders, moves
 * the counters and pushes the group on the history, and UnfoldTop reverses this for the latest
 * group. Exact reversal depends on that last-in, first-out order and on an unchanged overlap
 * floor.
 */
#include "fold/fold_rules.h"

#include <algorithm>

namespace fold_rules {

int32_t OverlapFloor(const std::vector<int32_t>& overlapOrders) {
  int32_t floor = 0;
  for (int32_t order : overlapOrders) floor = std::max(floor, order);
  return floor;
}

// Mirrors the distinct orders and shifts them. Orders {2, 3, 5} over floor 4 give a lift of 5 - 2
// + 4 + 1 = 8 and become {13, 11, 10}. Unfolding finds the same span, so the same lift, and
// returns {2, 3, 5}.
void ChangeSortingOrder(std::vector<int32_t>& partOrders, int32_t overlapFloor, bool folding,
                        std::vector<int32_t>& levels) {
  if (partOrders.empty()) return;
  levels.assign(partOrders.begin(), partOrders.end());
  std::sort(levels.begin(), levels.end());
  // Equal orders share one level, so parts drawn at the same order stay equal after the mirror.
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  const int64_t n = static_cast<int64_t>(levels.size());
  // Widened to 64 bits so that the span and the floor cannot overflow while they are added.
  const int64_t lift = static_cast<int64_t>(levels.back()) - levels.front() + overlapFloor + 1;
  const int64_t shift = folding ? lift : -lift;
  for (int32_t& order : partOrders) {
    const int64_t k = std::lower_bound(levels.begin(), levels.end(), order) - levels.begin();
    order = static_cast<int32_t>(levels[static_cast<size_t>(n - 1 - k)] + shift);
  }
}

// In a chain A then B the counters start at 0 and -1. Folding A gives 1 and 0, and folding B gives
// 2 and 1, so a folded group's counter can exceed 1.
void ApplyFoldCounters(std::vector<int32_t>& status, int g, const std::vector<int>& prev,
                       const std::vector<int>& next) {
  for (int p : prev) ++status[static_cast<size_t>(p)];
  for (int q : next) ++status[static_cast<size_t>(q)];
  status[static_cast<size_t>(g)] = 1;
}

void ApplyUnfoldCounters(std::vector<int32_t>& status, int g, const std::vector<int>& prev,
                         const std::vector<int>& next) {
  for (int p : prev) --status[static_cast<size_t>(p)];
  for (int q : next) --status[static_cast<size_t>(q)];
  status[static_cast<size_t>(g)] = 0;
}

// Keeps a pointer to the level, which must outlive this state and its copies.
PuzzleState::PuzzleState(const LevelDef& level) : level_(&level), orders_(level.startOrders) {
  status_.reserve(level.groups.size());
  for (const GroupDef& g : level.groups) status_.push_back(-static_cast<int32_t>(g.prev.size()));
}

bool PuzzleState::IsWon() const {
  const std::vector<int>& win = level_->winCondition;
  return CheckWin(win.size(), [&](size_t i) { return orders_[static_cast<size_t>(win[i])]; });
}

int PuzzleState::GroupForPress(int part) const {
  const std::vector<GroupDef>& groups = level_->groups;
  return fold_rules::GroupForPress(
      groups.size(), [&](size_t g) { return status_[g]; },
      [&](size_t g) {
        return std::find(groups[g].parts.begin(), groups[g].parts.end(), part) != groups[g].parts.end();
      });
}

namespace {
void Reorder(const GroupDef& group, std::vector<int32_t>& orders, bool folding, FoldScratch& scratch) {
  RewriteGroupOrders(
      group.parts, group.overlap, folding,
      [&](int p) { return std::optional<int32_t>(orders[static_cast<size_t>(p)]); },
      [&](int p, int32_t order) { orders[static_cast<size_t>(p)] = order; }, scratch);
}
}  // namespace

void PuzzleState::Fold(int group, FoldScratch& scratch) {
  const GroupDef& g = level_->groups[static_cast<size_t>(group)];
  // The direction comes from the counter, so this has to run before ApplyFoldCounters sets it to
  // 1.
  Reorder(g, orders_, status_[static_cast<size_t>(group)] == 0, scratch);
  ApplyFoldCounters(status_, group, g.prev, g.next);
  history_.push_back(group);
}

void PuzzleState::UnfoldTop(FoldScratch& scratch) {
  const int group = history_.back();
  const GroupDef& g = level_->groups[static_cast<size_t>(group)];
  // The latest folded group has counter 1 here, since later folds have already been undone, so the
  // comparison is false and the parts are lowered.
  Reorder(g, orders_, status_[static_cast<size_t>(group)] == 0, scratch);
  ApplyUnfoldCounters(status_, group, g.prev, g.next);
  history_.pop_back();
}

void PuzzleState::Fold(int group) {
  FoldScratch scratch;
  Fold(group, scratch);
}

void PuzzleState::UnfoldTop() {
  FoldScratch scratch;
  UnfoldTop(scratch);
}

}  // namespace fold_rules
