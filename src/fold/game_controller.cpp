/*
 * Turns presses into fold and unfold routines, keeps the folded groups in order, and judges the
 * result once the history is as long as the group list. _coroutineAllow is the gate: routines
 * close it when they start and open it when they end, and presses and the win check do nothing
 * while it is closed. A complete fold that fails the win check shakes the paper through a chain of
 * tweens, whose last step unfolds everything. Groups and parts are held by reference and resolved
 * at each use, because they may go away while a routine waits.
 */
#include "fold/game_controller.h"

#include <algorithm>
#include <cstdint>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "fold/fold_group.h"
#include "fold/fold_rules.h"
#include "fold/part.h"
#include "settings/haptic_manager.h"
#include "settings/sound_manager.h"

namespace {
constexpr const char* kGameManagerName = "Game Manager";

bool Holds(const FoldGroup& group, const Part& part) {
  return std::any_of(group.foldParts.begin(), group.foldParts.end(),
                     [&part](const eng::Ref<Part>& ref) { return ref.get() == &part; });
}
}  // namespace

void GameController::Start() {
  _historyStack.clear();
  _isPassed = false;
  eng::GameObject* manager = world().Find(kGameManagerName);
  // Without a manager object the puzzle still runs, and this flag skips the haptics and sounds.
  _isPlaying = manager != nullptr;
  if (_isPlaying) {
    _hapticManager = manager->GetComponent<HapticManager>();
    _soundManager = manager->GetComponent<SoundManager>();
    if (!_hapticManager || !_soundManager) {
      eng::LogError("\"Game Manager\" lacks its HapticManager or SoundManager; that feedback stays silent");
    }
  }
}

void GameController::Update() {
  // Once the level is passed this point is still reached each frame, but the flag is already set,
  // so the state change is noted only once.
  if (_historyStack.size() != foldGroups.size() || !_coroutineAllow) return;
  if (CheckWin()) {
    // The level manager reads the flag in its own Update, which may already have run in this
    // frame: the change keeps the world awake until it has.
    if (!_isPassed) world().NoteStateChange();
    _isPassed = true;
    return;
  }
  if (_isPlaying) {
    if (HapticManager* haptics = _hapticManager.get()) haptics->HapticFailure();
  }
  StartRoutine(PaperShake1(), "GameController::PaperShake1");
}

void GameController::HandlePress(Part& part) {
  // A group that is gone never folds: it reads as not foldable.
  const int g = fold_rules::GroupForPress(
      foldGroups.size(),
      [this](size_t i) {
        // Answering 1 for a missing group also protects the next accessor: GroupForPress tests the
        // counter first, so Holds is not called on a null group.
        const FoldGroup* group = foldGroups[i].get();
        return group ? group->GetStatus() : 1;
      },
      [this, &part](size_t i) { return Holds(*foldGroups[i].get(), part); });
  // A foldable group claims the press even while the gate is closed. The press is then dropped and
  // does not fall through to an unfold.
  if (g >= 0) {
    if (_coroutineAllow) StartRoutine(Fold(foldGroups[static_cast<size_t>(g)]), "GameController::Fold");
    return;
  }
  if (!_historyStack.empty() && _coroutineAllow) {
    StartRoutine(UnFoldToPart(eng::Ref<Part>(part)), "GameController::UnFoldToPart");
  }
}

bool GameController::CheckWin() const {
  return fold_rules::CheckWin(winCondition.size(), [this](size_t i) {
    const Part* part = winCondition[i].get();
    // A missing part counts as order 0, so its pair is still compared.
    return part ? part->GetSortingOrder() : 0;
  });
}

eng::Routine GameController::Fold(eng::Ref<FoldGroup> foldGroup) {
  if (_isPlaying) {
    if (HapticManager* haptics = _hapticManager.get()) haptics->HapticLight();
    if (SoundManager* sounds = _soundManager.get()) sounds->PlaySound("fold");
  }
  _coroutineAllow = false;
  if (FoldGroup* group = foldGroup.get()) co_await StartRoutine(group->Fold(), "FoldGroup::Fold");
  // Pushed only after the group's routine has ended and before the gate opens, so Update cannot
  // judge the fold half done. A missing group is pushed too, which keeps the history length in
  // step with the folds made.
  _historyStack.push_back(foldGroup);
  _coroutineAllow = true;
}

eng::Routine GameController::UnFoldTop() {
  if (_isPlaying) {
    if (HapticManager* haptics = _hapticManager.get()) haptics->HapticMedium();
    if (SoundManager* sounds = _soundManager.get()) sounds->PlaySound("unfold");
  }
  _coroutineAllow = false;
  if (!_historyStack.empty()) {
    if (FoldGroup* group = _historyStack.back().get())
      co_await StartRoutine(group->UnFold(), "FoldGroup::UnFold");
    // The entry stays on the stack during the turn and is popped even when its group is gone, so
    // the recursive callers below always get closer to an empty history.
    _historyStack.pop_back();
  }
  _coroutineAllow = true;
}

eng::Routine GameController::UnFoldToPart(eng::Ref<Part> part) {
  _coroutineAllow = false;
  // Decided before UnFoldTop pops the entry. With history A, B, C and a part held only by B, C is
  // undone with finished false, the nested call undoes B with finished true, and A stays folded.
  // If the pressed part is gone, everything is undone.
  bool finished = true;
  if (!_historyStack.empty()) {
    const FoldGroup* top = _historyStack.back().get();
    const Part* pressed = part.get();
    finished = top && pressed && Holds(*top, *pressed);
  }
  co_await StartRoutine(UnFoldTop(), "GameController::UnFoldTop");
  if (!_historyStack.empty() && !finished) {
    co_await StartRoutine(UnFoldToPart(part), "GameController::UnFoldToPart");
  }
  _coroutineAllow = true;
}

// Undoes one group per call and nests once for each group left, so three folded groups make three
// nested calls.
eng::Routine GameController::UnFoldAll() {
  _coroutineAllow = false;
  co_await StartRoutine(UnFoldTop(), "GameController::UnFoldTop");
  if (!_historyStack.empty()) co_await StartRoutine(UnFoldAll(), "GameController::UnFoldAll");
  _coroutineAllow = true;
}

void GameController::ShakeTo(float x, void (GameController::*next)()) {
  eng::GameObject* paper = gameObject().parent();
  if (!paper) {
    // Nothing to shake: go straight on so the gate still reopens after the unfold.
    eng::LogError("GameController " + eng::QuoteForLog(gameObject().name()) + " has no parent to shake");
    (this->*next)();
    return;
  }
  // The tween may complete after this controller is gone, so the callback holds a reference and
  // ends the chain when it no longer resolves.
  eng::Ref<GameController> self(this);
  // Calmer motion: the same four steps in the same time, a quarter of the swing.
  const float swing = eng::ReduceMotion() ? x * kCalmShakeScale : x;
  world().tweens().MoveX(*paper, swing, kShakeStepSeconds).OnComplete([self, next] {
    if (GameController* controller = self.get()) (controller->*next)();
  });
}

// Starts the swings -offset, +offset, -offset and 0, each begun by the completion of the one
// before. This routine ends after one frame while the tweens carry on, and it leaves the gate
// closed for UnFoldAll to open.
eng::Routine GameController::PaperShake1() {
  _coroutineAllow = false;
  ShakeTo(-kShakeOffset, &GameController::PaperShake2);
  co_await eng::NextFrame{};
}

void GameController::PaperShake2() {
  ShakeTo(kShakeOffset, &GameController::PaperShake3);
}
void GameController::PaperShake3() {
  ShakeTo(-kShakeOffset, &GameController::PaperShake4);
}
void GameController::PaperShake4() {
  ShakeTo(0.0f, &GameController::UnfoldAllFunc);
}
// ShakeTo takes a member function returning void, so this wraps the routine as the last link of
// the chain.
void GameController::UnfoldAllFunc() {
  StartRoutine(UnFoldAll(), "GameController::UnFoldAll");
}

void GameController::VisitRefs(eng::RefVisitor& visitor) {
  for (auto& ref : partList) visitor.Visit(ref);
  for (auto& ref : foldGroups) visitor.Visit(ref);
  for (auto& ref : winCondition) visitor.Visit(ref);
  visitor.Visit(centerPart);
  // The history is filled during play, yet its references are visited like those in the lists
  // above.
  for (auto& ref : _historyStack) visitor.Visit(ref);
  visitor.Visit(_hapticManager);
  visitor.Visit(_soundManager);
}
