// Part: one piece of a level's paper. It shows its plain `back` face at the start and its
// printed `front` face after an odd number of turns, receives presses through its polygon hit
// area and passes them to the level's GameController, and turns over a fold line when its fold
// group asks.
//
//   Level template, per part object: a SpriteRenderer (authored sprite, layer, starting order),
//   a PolygonHitArea, and this component with `front`, `back` and `gameController` set.
//   At start the part finds or makes its "Mask" child and shows `back`.
//
// The turn (Fold) swings the part 180° about the line in twelve steps of 15°, one per frame:
// the first at once when the routine is started, the face swap right after the sixth, the
// finish (z = 0, at rest, face flipped) in the frame after the twelfth. The swing sense is
// fixed at the first step from the side of the line the part's centre lies on, so that the
// part always rises toward the viewer (negative z) and a second turn brings it back.
// The part never starts its own turn; the fold group starts it on the group's object.
#pragma once

#include "engine/component.h"
#include "engine/hit_area.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/sprite.h"

namespace eng {
class Transform;
}

class GameController;
class RotationAxis;

class Part : public eng::ComponentOf<Part> {
 public:
  // The tint of a part during the first half of a turn.
  static constexpr float kTurningShade = 0.85f;
  static constexpr int kTurnSteps = 12;
  static constexpr int kHalfTurnStep = 6;
  static constexpr float kStepDegrees = 15.0f;

  eng::SpritePtr front;  // the printed face, shown whenever _isFaceUp
  eng::SpritePtr back;   // the plain face, shown at start and whenever !_isFaceUp

  // True when the user interface has a widget under the current pointer position.
  bool IsPointerOverUIObject() const;
  bool IsCoroutineAllow() const { return _coroutineAllow; }
  bool IsHalfFolded() const { return _halfFolded; }
  bool IsFaceUp() const { return _isFaceUp; }
  int GetSortingOrder() const;
  void SetSortingOrder(int sortingOrder);

  // The turn about `rotationAxis`; the caller starts it (see the top of this file).
  eng::Routine Fold(eng::Ref<RotationAxis> rotationAxis);

  eng::SpritePtr GetSprite() const { return front; }
  void SetSprite(eng::SpritePtr sprite) { front = std::move(sprite); }

  eng::ObjectRef mask() const { return _mask; }
  eng::SpriteRenderer* renderer() const { return _rend.get(); }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Start() override;
  void OnPress() override;

 private:
  // +1 or -1: the sense that lifts the part toward the viewer from where it lies now.
  float SwingSense(const RotationAxis& axis) const;
  void RotateStep(const RotationAxis& axis, float sense);

  eng::ObjectRef _mask;
  eng::Ref<eng::SpriteRenderer> _rend;
  eng::Ref<eng::PolygonHitArea> _cld;

 public:
  eng::Ref<GameController> gameController;  // the level's controller that receives presses

 private:
  eng::Transform* _myTransform = nullptr;  // set at start; a copy sets its own
  bool _coroutineAllow = true;
  bool _isFaceUp = false;
  bool _halfFolded = false;
};
