// GameController: the level's press handling, fold history and win test.
//
//   Level template: one object, a child of the paper's root (the shake moves that parent),
//   carrying this component with `partList`, `foldGroups` (at least one, in press-search
//   order), `winCondition` (pairs of parts: first above second) and `centerPart` set; every
//   part's `gameController` points here.
//
// A press on a part folds the first group in `foldGroups` that holds the part and has status 0;
// a press on any other part unfolds the most recent folds back to (and including) the latest
// folded group that holds it. One operation runs at a time behind the gate `_coroutineAllow`;
// presses while it is closed are dropped. Each frame, once every group is folded and the gate is
// open, the win condition (fold_rules::CheckWin on the sorting orders) either sets the passed
// flag for good or shakes the paper's root (world x -0.2, +0.2, -0.2, 0, 0.1 s each) and then
// unfolds everything. Sound and haptics play only when an active "Game Manager" object existed
// at start.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

class FoldGroup;
class HapticManager;
class Part;
class SoundManager;

class GameController : public eng::ComponentOf<GameController> {
 public:
  static constexpr float kShakeOffset = 0.2f;
  static constexpr float kShakeStepSeconds = 0.1f;
  static constexpr float kCalmShakeScale = 0.25f;  // of the swing, with calmer motion

  std::vector<eng::Ref<Part>> partList;         // all parts; only handed out
  std::vector<eng::Ref<FoldGroup>> foldGroups;  // press-search order; size = folds to complete
  std::vector<eng::Ref<Part>> winCondition;     // read as pairs (first above second)
  eng::ObjectRef centerPart;                    // only handed out

  void HandlePress(Part& part);
  bool CheckWin() const;
  bool IsPassed() const { return _isPassed; }
  const std::vector<eng::Ref<Part>>& GetPartList() const { return partList; }
  eng::ObjectRef GetCenterPart() const { return centerPart; }

  // The gate: true while no fold, unfold or shake runs.
  bool IsCoroutineAllow() const { return _coroutineAllow; }
  size_t HistorySize() const { return _historyStack.size(); }
  // The groups folded so far, the most recent last.
  const std::vector<eng::Ref<FoldGroup>>& GetHistory() const { return _historyStack; }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  eng::Routine Fold(eng::Ref<FoldGroup> foldGroup);
  eng::Routine UnFoldTop();
  eng::Routine UnFoldToPart(eng::Ref<Part> part);
  eng::Routine UnFoldAll();
  eng::Routine PaperShake1();
  void PaperShake2();
  void PaperShake3();
  void PaperShake4();
  void UnfoldAllFunc();
  // Moves the paper's root to world x `x` over one shake step, then runs `next` on this
  // controller if it still exists.
  void ShakeTo(float x, void (GameController::*next)());

  std::vector<eng::Ref<FoldGroup>> _historyStack;  // most recent on top (back)
  bool _coroutineAllow = true;
  bool _isPassed = false;
  bool _isPlaying = false;
  eng::Ref<HapticManager> _hapticManager;
  eng::Ref<SoundManager> _soundManager;
};
