/*
 * Turns a level into bit masks once, then answers questions about a state given as a mask of
 * folded groups and the sorting orders. StatusFor rebuilds the counters from the mask, and Choices
 * reads them to list the folds a press can make. Judge sorts the win pairs into settled and open,
 * and its `watch` set tells Key which compared parts belong in the memo key, so Judge runs before
 * Key. The masks stay fixed after construction; only Key's scratch list changes.
 */
#include "solver_model.h"

#include <algorithm>
#include <cstring>

#include "level_solver.h"

namespace level_tools {
namespace {

// Part 70 is bit 6 of word 1. The set must already have its full width, since nothing grows here.
void SetBit(PartBits& bits, int part) {
  bits[static_cast<size_t>(part) / 64] |= uint64_t{1} << (static_cast<size_t>(part) % 64);
}
bool HasBit(const PartBits& bits, size_t part) {
  return (bits[part / 64] >> (part % 64)) & 1u;
}

bool Covers(const PartBits& outer, const PartBits& inner) {
  for (size_t w = 0; w < inner.size(); ++w) {
    if (inner[w] & ~outer[w]) return false;
  }
  return true;
}

uint64_t Bit(size_t g) {
  return uint64_t{1} << g;
}

}  // namespace

// The level is kept by reference and must outlive the model. A failed check returns at once with
// the tables partly filled, so the queries need fits() to be true.
SolverModel::SolverModel(const fold_rules::LevelDef& level) : level_(level) {
  const size_t parts = level.startOrders.size();
  const size_t groups = level.groups.size();
  if (groups > kMaxGroups) {
    fits_ = false;
    return;
  }
  // Shifting a 64-bit value by 64 is undefined, so 64 groups get their mask directly; 3 groups
  // give binary 111.
  all_ = groups == 64 ? ~uint64_t{0} : Bit(groups) - 1;
  // Rounded up: 64 parts need one word, 65 need two.
  words_ = (parts + 63) / 64;
  holding_.assign(parts, 0);
  overlapping_.assign(parts, 0);
  auto inParts = [&](int p) { return p >= 0 && static_cast<size_t>(p) < parts; };
  auto inGroups = [&](int g) { return g >= 0 && static_cast<size_t>(g) < groups; };
  for (size_t g = 0; g < groups; ++g) {
    const fold_rules::GroupDef& def = level.groups[g];
    PartBits own(words_, 0), over(words_, 0);
    for (int p : def.parts) {
      if (!inParts(p)) {
        fits_ = false;
        return;
      }
      holding_[static_cast<size_t>(p)] |= Bit(g);
      SetBit(own, p);
    }
    for (int p : def.overlap) {
      if (!inParts(p)) {
        fits_ = false;
        return;
      }
      overlapping_[static_cast<size_t>(p)] |= Bit(g);
      SetBit(over, p);
    }
    PartBits reads = own;
    for (size_t w = 0; w < words_; ++w) reads[w] |= over[w];
    parts_.push_back(std::move(own));
    overlapBits_.push_back(std::move(over));
    reads_.push_back(std::move(reads));
    // A group named twice across the two lists stays twice, so its counter moves by two.
    std::vector<int> bumps = def.prev;
    bumps.insert(bumps.end(), def.next.begin(), def.next.end());
    for (int b : bumps) {
      if (!inGroups(b)) {
        fits_ = false;
        return;
      }
    }
    bumps_.push_back(std::move(bumps));
  }
  const std::vector<int>& win = level.winCondition;
  for (int p : win) {
    if (!inParts(p)) {
      fits_ = false;
      return;
    }
  }
  // An empty or odd-length condition holds for every complete fold (fold_rules::CheckWin).
  if (!win.empty() && win.size() % 2 == 0) {
    // {4, 1, 2, 0} gives the pairs (4, 1) and (2, 0): part 4 must end above 1, and 2 above 0.
    for (size_t i = 0; i + 1 < win.size(); i += 2) pairs_.emplace_back(win[i], win[i + 1]);
  }
}

void SolverModel::StatusFor(uint64_t folded, std::vector<int32_t>& status) const {
  const size_t groups = groupCount();
  status.assign(groups, 0);
  // A group with two entries in prev starts at -2 and becomes foldable after two bumps.
  for (size_t g = 0; g < groups; ++g) status[g] = -static_cast<int32_t>(level_.groups[g].prev.size());
  for (size_t g = 0; g < groups; ++g) {
    if (!(folded & Bit(g))) continue;
    for (int b : bumps_[g]) ++status[static_cast<size_t>(b)];
  }
  // A folded group reads 1 or more; only 0 matters to a press.
  for (size_t g = 0; g < groups; ++g) {
    if (folded & Bit(g)) status[g] = 1;
  }
}

void SolverModel::Choices(const std::vector<int32_t>& status, std::vector<PressChoice>& out) const {
  out.clear();
  uint64_t foldable = 0;
  for (size_t g = 0; g < status.size(); ++g) {
    if (status[g] == 0) foldable |= Bit(g);
  }
  for (uint64_t rest = foldable; rest; rest &= rest - 1) {
    const int g = __builtin_ctzll(rest);
    // A press on p folds the first foldable group that holds p.
    for (int p : level_.groups[static_cast<size_t>(g)].parts) {
      // Never zero, since g is foldable and holds p. If groups 0 and 2 are foldable and both hold
      // part 5, a press there folds 0, so 2 needs another part; a group with none is left out.
      const uint64_t candidates = holding_[static_cast<size_t>(p)] & foldable;
      if (__builtin_ctzll(candidates) == g) {
        out.push_back({g, p});
        break;
      }
    }
  }
}

SolverModel::Outlook SolverModel::Judge(const std::vector<int32_t>& orders, uint64_t folded,
                                        PartBits& watch) const {
  watch.assign(words_, 0);
  const uint64_t unfolded = all_ & ~folded;
  bool open = false;
  for (const auto& [a, b] : pairs_) {
    const uint64_t movesA = holding_[static_cast<size_t>(a)] & unfolded;
    const uint64_t movesB = holding_[static_cast<size_t>(b)] & unfolded;
    if (!movesA && !movesB) {
      // Neither part will move again, so this comparison is final, and equal orders fail it. An
      // early return leaves `watch` incomplete.
      if (!(orders[static_cast<size_t>(a)] > orders[static_cast<size_t>(b)])) return Outlook::Dead;
      continue;
    }
    // The last fold that moves a part lifts it above everything in that group's overlap; when a
    // part that no longer moves lies in the overlap of every group still to move the other, the
    // other lands above it.
    if (!movesA && (movesB & ~overlapping_[static_cast<size_t>(a)]) == 0) return Outlook::Dead;
    // The mirror case: a will land above b in whatever order the folds come, so the pair needs no
    // watching.
    if (!movesB && (movesA & ~overlapping_[static_cast<size_t>(b)]) == 0) continue;
    open = true;
    SetBit(watch, a);
    SetBit(watch, b);
  }
  return open ? Outlook::Open : Outlook::Won;
}

// The key does not name its parts. Unless Judge found the state dead, the folded set alone fixes
// which pairs are open, so keys with the same mask and mode list the same parts in the same order.
void SolverModel::Key(const std::vector<int32_t>& orders, uint64_t folded, const PartBits& watch,
                      bool ranksSuffice, std::string& key) const {
  const uint64_t unfolded = all_ & ~folded;
  // In play: what the remaining folds move and what the open pairs compare.
  PartBits play = watch;
  for (uint64_t rest = unfolded; rest; rest &= rest - 1) {
    const PartBits& own = parts_[static_cast<size_t>(__builtin_ctzll(rest))];
    for (size_t w = 0; w < words_; ++w) play[w] |= own[w];
  }
  if (ranksSuffice) {
    for (uint64_t rest = unfolded; rest && ranksSuffice; rest &= rest - 1) {
      // One remaining group that does not read a part in play is enough to need raw orders,
      // because its fold need not clear that part.
      ranksSuffice = Covers(reads_[static_cast<size_t>(__builtin_ctzll(rest))], play);
    }
  }
  if (!ranksSuffice) {
    // The remaining folds also read their overlap's orders, for the floor they lift above.
    for (uint64_t rest = unfolded; rest; rest &= rest - 1) {
      const PartBits& over = overlapBits_[static_cast<size_t>(__builtin_ctzll(rest))];
      for (size_t w = 0; w < words_; ++w) play[w] |= over[w];
    }
  }
  key.clear();
  key.append(reinterpret_cast<const char*>(&folded), sizeof folded);
  // Keeps a rank key from matching a raw-order key of the same folded set.
  key.push_back(ranksSuffice ? 'r' : 'o');
  const size_t parts = orders.size();
  if (!ranksSuffice) {
    for (size_t p = 0; p < parts; ++p) {
      if (HasBit(play, p)) key.append(reinterpret_cast<const char*>(&orders[p]), sizeof(int32_t));
    }
    return;
  }
  // Dense ranks (ties kept) in part order.
  rankScratch_.clear();
  // The scratch list is shared between calls, so two threads must not run Key on one model at
  // once.
  for (size_t p = 0; p < parts; ++p) {
    if (HasBit(play, p)) rankScratch_.emplace_back(orders[p], static_cast<int>(p));
  }
  std::sort(rankScratch_.begin(), rankScratch_.end());
  std::vector<int32_t> ranks(parts, -1);
  int32_t rank = -1;
  // Orders 7, 3, 7 become ranks 1, 0, 1, the same as 20, 4, 20. Parts out of play keep -1 and are
  // skipped below.
  for (size_t i = 0; i < rankScratch_.size(); ++i) {
    if (i == 0 || rankScratch_[i].first != rankScratch_[i - 1].first) ++rank;
    ranks[static_cast<size_t>(rankScratch_[i].second)] = rank;
  }
  for (size_t p = 0; p < parts; ++p) {
    if (ranks[p] >= 0) key.append(reinterpret_cast<const char*>(&ranks[p]), sizeof(int32_t));
  }
}

bool SolverModel::OrdersStaySafe(const std::vector<int32_t>& orders, size_t foldsLeft, int64_t limit) {
  int64_t largest = 0;
  bool negative = false;
  for (int32_t o : orders) {
    // Widened before negating, as the smallest int32_t has no positive counterpart in 32 bits.
    largest = std::max<int64_t>(largest, o < 0 ? -int64_t{o} : int64_t{o});
    negative = negative || o < 0;
  }
  double bound = static_cast<double>(largest);
  for (size_t i = 0; i < foldsLeft; ++i) {
    // With a largest order of 5, none negative, and two folds left, the bound goes 5, 16, 49: a
    // limit of 49 passes and 48 fails. Any negative order makes it 5, 21, 85.
    bound = (negative ? 4.0 : 3.0) * bound + 1.0;
    if (bound > static_cast<double>(limit)) return false;
  }
  return bound <= static_cast<double>(limit);
}

// Tests only the orders as they stand, with both ends of the range allowed; OrdersStaySafe bounds
// those still to come.
bool SolverModel::InRange(const std::vector<int32_t>& orders, int64_t limit) {
  for (int32_t order : orders) {
    if (order > limit || order < -limit) return false;
  }
  return true;
}

}  // namespace level_tools
