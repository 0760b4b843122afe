// RotationAxis: a fold line. The two points of the object's LineRenderer give the line:
// point 0 is its position, point 1 minus point 0 its direction (not normalised).
//
//   Level template, per fold-line object: a LineRenderer with two world points and this
//   component with `dashedLine` set to the dashed-line template (a sprite whose local x axis
//   runs along the dash).
//
// At start the axis finds its "DashedLineAnimated(Clone)" child, or makes one from
// `dashedLine` at the line's midpoint, turned so that its x axis lies along the line. Its fold
// group shows or hides that copy every frame with SetVisible.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/sprite.h"

class RotationAxis : public eng::ComponentOf<RotationAxis> {
 public:
  static constexpr const char* kDashedLineName = "DashedLineAnimated(Clone)";

  eng::ObjectRef dashedLine;  // template of the dashed line copied along the fold line

  glm::vec3 GetPosition() const;
  glm::vec3 GetDirection() const;
  // Shows or hides the dashed copy; does nothing before start-up.
  void SetVisible(bool visible);

  eng::ObjectRef dashedLineClone() const { return _dashLineClone; }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Start() override;

 private:
  eng::Ref<eng::LineRenderer> _lineRend;
  eng::ObjectRef _dashLineClone;
  eng::Ref<eng::SpriteRenderer> _dashedLineRend;
  bool _hasDashedLine = false;
};

// The signed angle in degrees from `from` to `to` about `axis`: the unsigned angle (0 to 180),
// negative when axis · (from × to) is negative. Zero when either vector has no length.
float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);
