// HintControl: the hint button's behaviour. Pressed, it pulses the part to press next in the
// level in play: a glow over the part, three slow pulses, until the paper changes.
//
// The part comes from the shared fold model (fold/fold_hint.h) run on the level as it stands:
// the next group of a winning order that extends the folds made so far, or, when the folds made
// so far extend none, the part whose press unfolds back to the longest prefix that does.
//
// The model of a level is read from the live controller when the level is at rest and unfolded
// (every part then lies at its starting order), once per level. A press while the paper is
// moving, during the end-of-level sequence or on a level it could not read shows nothing.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "fold/fold_hint.h"

class GameController;
class GameManager;
class Part;

class HintControl : public eng::ComponentOf<HintControl> {
 public:
  static constexpr float PULSE_SECONDS = 0.8f;
  static constexpr int PULSES = 3;
  static constexpr float PULSE_ALPHA = 0.55f;
  static constexpr const char* GLOW_OBJECT_NAME = "Hint Glow";

  eng::Ref<GameManager> gameManager;

  // The hint button.
  void ShowHint();
  // The hint for the level as it stands (kind None when there is none now).
  fold_rules::Hint CurrentHint();
  // The part pulsing now, none when no hint shows.
  Part* PulsingPart() const;

  void VisitRefs(eng::RefVisitor& visitor) override;

  HintControl() = default;
  HintControl(const HintControl& other) : ComponentOf(other), gameManager(other.gameManager) {}

 protected:
  void Update() override;

 private:
  void ReadLevel(GameController& controller);
  void StopPulse();
  eng::Routine Pulse(eng::ObjectRef glow);

  eng::Ref<GameController> _modelOf;  // the controller `_level` was read from
  fold_rules::LevelDef _level;
  std::vector<eng::Ref<Part>> _parts;  // by part index of `_level`
  bool _modelReady = false;
  eng::ObjectRef _glow;
  eng::Ref<Part> _pulsing;
  size_t _historyAtHint = 0;
  eng::RoutineId _pulse{};
};
