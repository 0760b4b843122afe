// FoldGroup: the parts that turn together about one fold line, and the group's place in the
// level's fold order.
//
//   Level template, per group object: this component with `foldParts`, `rAxis`,
//   `prevFoldGroups`, `nextFoldGroups` and `overlapParts` set (lists may be empty).
//
// The counter `_status`: below 0 the group waits for that many more groups; 0 it can be folded
// now (its dashed line shows); 1 or more it is folded. Fold() and UnFold() are routines that
// the GameController starts on its own object and waits for: they start every part's turn on
// this group's object, rewrite the parts' sorting orders once every part has passed half way
// (fold_rules::ChangeSortingOrder: mirrored, lifted above the overlap parts, or lowered back),
// move the counters of this group and its neighbours once every part has finished
// (fold_rules::ApplyFoldCounters / ApplyUnfoldCounters), and end one frame later.
// A routine asked for while a part is still turning sets `_isFolding`, and from then on both
// routines end at once; only a completed routine clears it.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

class Part;
class RotationAxis;

class FoldGroup : public eng::ComponentOf<FoldGroup> {
 public:
  std::vector<eng::Ref<Part>> foldParts;  // the parts that turn together
  eng::Ref<RotationAxis> rAxis;           // the line they turn about

 private:
  int _status = 0;

 public:
  std::vector<eng::Ref<FoldGroup>> prevFoldGroups;  // folded before this one
  std::vector<eng::Ref<FoldGroup>> nextFoldGroups;  // waiting for this one
  std::vector<eng::Ref<Part>> overlapParts;         // the paper the folded group comes to cover

  int GetStatus() const { return _status; }
  bool IsFolding() const { return _isFolding; }
  eng::Routine Fold();
  eng::Routine UnFold();

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  eng::Routine Turn(bool unfolding);
  void ChangeSortingOrder();
  void MoveCounters(bool unfolding);
  bool AllHalfFolded() const;
  bool AnyPartTurning() const;

  bool _isFolding = false;
};
