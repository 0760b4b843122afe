#include "fold/fold_rules.h"

#include <algorithm>

namespace fold_rules {

int32_t OverlapFloor(const std::vector<int32_t>& overlapOrders) {
  int32_t floor = 0;
  for (int32_t order : overlapOrders) floor = std::max(floor, order);
  return floor;
}

namespace {
// The solver rewrites orders millions of times; these buffers keep that free of allocations.
thread_local std::vector<int32_t> t_levels;
thread_local std::vector<int32_t> t_groupOrders;
thread_local std::vector<int32_t> t_overlapOrders;
}  // namespace

void ChangeSortingOrder(std::vector<int32_t>& partOrders, int32_t overlapFloor, bool folding) {
  if (partOrders.empty()) return;
  std::vector<int32_t>& levels = t_levels;
  levels.assign(partOrders.begin(), partOrders.end());
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  const int64_t n = static_cast<int64_t>(levels.size());
  const int64_t lift = static_cast<int64_t>(levels.back()) - levels.front() + overlapFloor + 1;
  const int64_t shift = folding ? lift : -lift;
  for (int32_t& order : partOrders) {
    const int64_t k = std::lower_bound(levels.begin(), levels.end(), order) - levels.begin();
    order = static_cast<int32_t>(levels[static_cast<size_t>(n - 1 - k)] + shift);
  }
}

void ApplyFoldCounters(std::vector<int32_t>& status, int g, const std::vector<int>& prev, const std::vector<int>& next) {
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

bool CheckWin(const std::vector<int32_t>& orders) {
  if (orders.empty() || orders.size() % 2 != 0) return true;
  for (size_t i = 0; i + 1 < orders.size(); i += 2) {
    if (!(orders[i] > orders[i + 1])) return false;
  }
  return true;
}

PuzzleState::PuzzleState(const LevelDef& level) : level_(&level), orders_(level.startOrders) {
  status_.reserve(level.groups.size());
  for (const GroupDef& g : level.groups) status_.push_back(-static_cast<int32_t>(g.prev.size()));
}

bool PuzzleState::IsWon() const {
  std::vector<int32_t> win;
  win.reserve(level_->winCondition.size());
  for (int part : level_->winCondition) win.push_back(orders_[static_cast<size_t>(part)]);
  return CheckWin(win);
}

int PuzzleState::GroupForPress(int part) const {
  for (size_t g = 0; g < level_->groups.size(); ++g) {
    const auto& parts = level_->groups[g].parts;
    if (status_[g] == 0 && std::find(parts.begin(), parts.end(), part) != parts.end()) return static_cast<int>(g);
  }
  return -1;
}

namespace {
void Reorder(const GroupDef& group, std::vector<int32_t>& orders, bool folding) {
  std::vector<int32_t>& overlap = t_overlapOrders;
  overlap.clear();
  for (int p : group.overlap) overlap.push_back(orders[static_cast<size_t>(p)]);
  std::vector<int32_t>& mine = t_groupOrders;
  mine.clear();
  for (int p : group.parts) mine.push_back(orders[static_cast<size_t>(p)]);
  ChangeSortingOrder(mine, OverlapFloor(overlap), folding);
  for (size_t i = 0; i < group.parts.size(); ++i) orders[static_cast<size_t>(group.parts[i])] = mine[i];
}
}  // namespace

void PuzzleState::Fold(int group) {
  const GroupDef& g = level_->groups[static_cast<size_t>(group)];
  Reorder(g, orders_, status_[static_cast<size_t>(group)] == 0);
  ApplyFoldCounters(status_, group, g.prev, g.next);
  history_.push_back(group);
}

void PuzzleState::UnfoldTop() {
  const int group = history_.back();
  const GroupDef& g = level_->groups[static_cast<size_t>(group)];
  Reorder(g, orders_, status_[static_cast<size_t>(group)] == 0);
  ApplyUnfoldCounters(status_, group, g.prev, g.next);
  history_.pop_back();
}

}  // namespace fold_rules
