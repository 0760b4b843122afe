#include "fold/part.h"

#include <string>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "fold/game_controller.h"
#include "fold/rotation_axis.h"

namespace {
// The viewer looks along +z, so this axis points toward the viewer.
constexpr glm::vec3 kTowardViewer{0.0f, 0.0f, -1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr const char* kMaskName = "Mask";
constexpr int kMaskFrontOrder = 10;
}  // namespace

void Part::Start() {
  eng::GameObject& self = gameObject();
  _myTransform = &self.transform();
  _rend = self.GetComponent<eng::SpriteRenderer>();
  _cld = self.GetComponent<eng::PolygonHitArea>();

  if (eng::GameObject* existing = self.FindChild(kMaskName)) {
    _mask = existing;
  } else {
    eng::GameObject& maskObject = world().CreateObject(kMaskName, &self);
    eng::SpriteMask& mask = maskObject.AddComponent<eng::SpriteMask>();
    // The mask takes the authored shape, before the part switches to its back face below.
    if (eng::SpriteRenderer* rend = _rend.get()) mask.sprite = rend->sprite;
    mask.isCustomRangeActive = true;
    mask.leavesOutEdges = true;
    mask.front = eng::SortKey{world().sortingLayers().IdOf("Line"), kMaskFrontOrder};
    eng::Transform& t = maskObject.transform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _mask = maskObject;
  }

  if (eng::SpriteRenderer* rend = _rend.get()) rend->sprite = back;
  _halfFolded = false;
  _coroutineAllow = true;
  _isFaceUp = false;
}

void Part::OnPress() {
  // Presses reach the hit areas before the frame's start hooks, so a tap in the frame after a
  // level is built finds its parts not started: dropped, or the group would wait for a turn
  // that cannot run.
  if (!_myTransform) return;
  if (IsPointerOverUIObject()) return;
  if (GameController* controller = gameController.get()) controller->HandlePress(*this);
}

bool Part::IsPointerOverUIObject() const {
  return world().ui().IsPointerOverUI(world().input().pointerPosition());
}

int Part::GetSortingOrder() const {
  const eng::SpriteRenderer* rend = _rend.get();
  return rend ? rend->sortingOrder() : 0;
}

void Part::SetSortingOrder(int sortingOrder) {
  if (eng::SpriteRenderer* rend = _rend.get()) rend->SetSortingOrder(sortingOrder);
}

float Part::SwingSense(const RotationAxis& axis) const {
  const eng::PolygonHitArea* cld = _cld.get();
  const glm::vec3 centre = cld ? cld->WorldBounds().center() : _myTransform->position();
  const float angle = SignedAngle(axis.GetDirection(), centre - axis.GetPosition(), kTowardViewer);
  if (angle == 0.0f) {
    // The centre lies on the line's forward ray: no side to rise from. Swing one way rather than
    // turn the part by an undefined angle.
    eng::LogError("Part " + eng::QuoteForLog(gameObject().name()) +
                  ": centre lies on its fold line; turning with sense +1");
    return 1.0f;
  }
  return angle > 0.0f ? 1.0f : -1.0f;
}

void Part::RotateStep(const RotationAxis& axis, float sense) {
  _myTransform->RotateAround(axis.GetPosition(), axis.GetDirection(), sense * kStepDegrees);
}

eng::Routine Part::Fold(eng::Ref<RotationAxis> rotationAxis) {
  const RotationAxis* axis = rotationAxis.get();
  if (!axis || !_myTransform) {
    eng::LogError("Part " + eng::QuoteForLog(gameObject().name()) +
                  ": turn asked for without a fold line or before start");
    co_return;
  }
  const float sense = SwingSense(*axis);
  _coroutineAllow = false;
  if (eng::SpriteRenderer* rend = _rend.get())
    rend->color = glm::vec4(kTurningShade, kTurningShade, kTurningShade, 1.0f);
  int i = 1;
  RotateStep(*axis, sense);
  co_await eng::NextFrame{};

  for (;;) {
    ++i;
    if (i > kTurnSteps) break;
    // The line is read afresh at each step; it may have been destroyed with its level.
    axis = rotationAxis.get();
    if (axis) RotateStep(*axis, sense);
    if (i == kHalfTurnStep) {
      _halfFolded = true;
      if (eng::SpriteRenderer* rend = _rend.get()) {
        rend->color = kWhite;
        rend->sprite = _isFaceUp ? back : front;
      }
    }
    co_await eng::NextFrame{};
  }

  glm::vec3 p = _myTransform->position();
  p.z = 0.0f;
  _myTransform->SetPosition(p);
  _halfFolded = false;
  _coroutineAllow = true;
  _isFaceUp = !_isFaceUp;
}

void Part::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(_mask);
  visitor.Visit(_rend);
  visitor.Visit(_cld);
  visitor.Visit(gameController);
}
