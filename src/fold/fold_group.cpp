/*
 * Runs one group's fold or unfold as a single routine, Turn, with the direction read from the
 * counter and not from the caller. Turn starts the parts, polls them once per frame, has the draw
 * orders rewritten at half way and the counters moved at the end. The arithmetic for both lives in
 * fold_rules, and the code here turns references into the values and indices those rules take.
 * MoveCounters also writes the neighbours' counters, which is how one group's fold makes another
 * foldable.
 */
#include "fold/fold_group.h"

#include <cstdint>

#include "fold/fold_rules.h"
#include "fold/part.h"
#include "fold/rotation_axis.h"

void FoldGroup::Start() {
  // Each entry in prevFoldGroups adds one fold to wait for: with two entries the counter starts at
  // -2 and reaches 0 after both have folded.
  _status = -static_cast<int>(prevFoldGroups.size());
}

void FoldGroup::Update() {
  if (RotationAxis* axis = rAxis.get()) axis->SetVisible(_status == 0);
}

eng::Routine FoldGroup::Fold() {
  return Turn(false);
}
eng::Routine FoldGroup::UnFold() {
  return Turn(true);
}

bool FoldGroup::AllHalfFolded() const {
  for (const auto& ref : foldParts) {
    const Part* part = ref.get();
    if (part && !part->IsHalfFolded()) return false;
  }
  return true;
}

bool FoldGroup::AnyPartTurning() const {
  for (const auto& ref : foldParts) {
    const Part* part = ref.get();
    if (part && !part->IsCoroutineAllow()) return true;
  }
  return false;
}

eng::Routine FoldGroup::Turn(bool unfolding) {
  if (AnyPartTurning()) {
    _isFolding = true;
    co_return;
  }
  if (_isFolding) co_return;

  for (const auto& ref : foldParts) {
    Part* part = ref.get();
    if (part && part->IsCoroutineAllow()) StartRoutine(part->Fold(rAxis), "Part::Fold");
  }

  bool isHalfFolded = false;
  do {
    isHalfFolded = AllHalfFolded();
    co_await eng::NextFrame{};
  } while (!isHalfFolded);

  // _status decides the direction: 0 lifts the parts (fold), 1 or more lowers them (unfold).
  ChangeSortingOrder();

  // The counters must wait for this second loop and stay behind the order rewrite. A fold sets
  // _status to 1, so moving them earlier would make the rewrite lower the parts.
  bool isPartFolding = false;
  do {
    isPartFolding = AnyPartTurning();
    co_await eng::NextFrame{};
  } while (isPartFolding);

  MoveCounters(unfolding);
  _isFolding = false;
  co_await eng::NextFrame{};
}

void FoldGroup::ChangeSortingOrder() {
  fold_rules::FoldScratch scratch;
  fold_rules::RewriteGroupOrders(
      foldParts, overlapParts, _status == 0,
      [](const eng::Ref<Part>& ref) {
        // A part that is gone yields nullopt, so the rewrite skips it and the setter below never
        // dereferences an empty reference.
        const Part* part = ref.get();
        return part ? std::optional<int32_t>(part->GetSortingOrder()) : std::nullopt;
      },
      [](const eng::Ref<Part>& ref, int32_t order) { ref->SetSortingOrder(order); }, scratch);
}

void FoldGroup::MoveCounters(bool unfolding) {
  // The shared counter rules work on indices: slot 0 is this group, then each distinct
  // neighbour once, so a group listed twice moves twice and is written back once.
  std::vector<FoldGroup*> groups{this};
  // Returns the slot a group already has, or appends it. With prev {A, B} and next {B}, groups
  // becomes {this, A, B}, prev {1, 2} and next {2}, so both moves of B reach one counter.
  auto slotOf = [&groups](FoldGroup* group) {
    for (size_t i = 0; i < groups.size(); ++i) {
      if (groups[i] == group) return static_cast<int>(i);
    }
    groups.push_back(group);
    return static_cast<int>(groups.size() - 1);
  };
  auto slotsOf = [&slotOf](const std::vector<eng::Ref<FoldGroup>>& list) {
    std::vector<int> slots;
    slots.reserve(list.size());
    for (const auto& ref : list) {
      if (FoldGroup* group = ref.get()) slots.push_back(slotOf(group));
    }
    return slots;
  };
  const std::vector<int> prev = slotsOf(prevFoldGroups);
  const std::vector<int> next = slotsOf(nextFoldGroups);

  // Copied only after both lists are converted, because slotsOf is what makes groups grow.
  std::vector<int32_t> status;
  status.reserve(groups.size());
  for (const FoldGroup* group : groups) status.push_back(group->_status);
  if (unfolding) {
    fold_rules::ApplyUnfoldCounters(status, 0, prev, next);
  } else {
    fold_rules::ApplyFoldCounters(status, 0, prev, next);
  }
  for (size_t i = 0; i < groups.size(); ++i) groups[i]->_status = status[i];
}

void FoldGroup::VisitRefs(eng::RefVisitor& visitor) {
  for (auto& ref : foldParts) visitor.Visit(ref);
  visitor.Visit(rAxis);
  for (auto& ref : prevFoldGroups) visitor.Visit(ref);
  for (auto& ref : nextFoldGroups) visitor.Visit(ref);
  for (auto& ref : overlapParts) visitor.Visit(ref);
}
