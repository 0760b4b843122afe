// What the solver's searches (level_solver.cpp) know about one level, in bit masks: which groups
// hold each part, which overlap it, the parts each group reads, and the win pairs; and what they
// ask of a state: which groups a press can fold, which win pairs are already settled, and the
// key under which two states with the same future are merged.
//
// A state is the set of folded groups (a mask: a level has at most 64 groups) and the sorting
// orders. The statuses follow from the set: an unfolded group's counter is its start value plus
// one for each folded group that lists it in prev or next, and a folded group never folds again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fold/fold_rules.h"

namespace level_tools {

struct PressChoice;

// A set of parts, one bit each.
using PartBits = std::vector<uint64_t>;

class SolverModel {
 public:
  static constexpr size_t kMaxGroups = 64;

  explicit SolverModel(const fold_rules::LevelDef& level);

  const fold_rules::LevelDef& level() const { return level_; }
  bool fits() const { return fits_; }  // at most 64 groups, every index in range
  size_t groupCount() const { return level_.groups.size(); }
  uint64_t allGroups() const { return all_; }
  PartBits NoParts() const { return PartBits(words_, 0); }

  // The status of every group after folding the set, as the game's counters would read.
  void StatusFor(uint64_t folded, std::vector<int32_t>& status) const;
  // The press rule over every part at once: each foldable group, ascending, with the first of its
  // parts whose press folds it.
  void Choices(const std::vector<int32_t>& status, std::vector<PressChoice>& out) const;

  // What the win pairs say of a state: some pair must fail in every complete order from here
  // (dead), every pair holds in every complete order (won), or neither; `watch` gets the parts
  // of the pairs still open.
  enum class Outlook { Open, Dead, Won };
  Outlook Judge(const std::vector<int32_t>& orders, uint64_t folded, PartBits& watch) const;

  // The memo key of a state (Judge's `watch` given): the folded set and the orders the future
  // can read. When every remaining group's parts and overlap cover all the parts still in play,
  // only the ranks of those parts matter (a fold then lifts its parts above all of them, so the
  // next arrangement follows from the ranks alone); otherwise the raw orders of everything the
  // remaining folds read or the open pairs compare.
  void Key(const std::vector<int32_t>& orders, uint64_t folded, const PartBits& watch, bool ranksSuffice,
           std::string& key) const;

  // True when no sequence of the remaining folds can take an order beyond `limit`: each fold
  // keeps the orders within 3M + 1 (all orders >= 0) or 4M + 1 (any sign) of the largest M.
  static bool OrdersStaySafe(const std::vector<int32_t>& orders, size_t foldsLeft, int64_t limit);
  static bool InRange(const std::vector<int32_t>& orders, int64_t limit);

 private:
  const fold_rules::LevelDef& level_;
  bool fits_ = true;
  uint64_t all_ = 0;
  size_t words_ = 0;
  std::vector<uint64_t> holding_;           // per part: the groups whose parts list it
  std::vector<uint64_t> overlapping_;       // per part: the groups whose overlap lists it
  std::vector<PartBits> parts_;             // per group: its parts
  std::vector<PartBits> reads_;             // per group: its parts and its overlap
  std::vector<PartBits> overlapBits_;       // per group: its overlap
  std::vector<std::vector<int>> bumps_;     // per group: the counters its fold moves (prev, next)
  std::vector<std::pair<int, int>> pairs_;  // the win pairs (first above second); none: always won
  mutable std::vector<std::pair<int32_t, int>> rankScratch_;
};

}  // namespace level_tools
