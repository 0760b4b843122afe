// A polygon hit area: receives presses where the pointer goes down inside its outline. Where
// several overlap under the pointer, the one whose object's sprite is drawn on top wins.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/polygon_contains.h"

namespace eng {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
};

class PolygonHitArea : public ComponentOf<PolygonHitArea> {
 public:
  PolygonHitArea() { SetKind(ComponentKind::PolygonHitArea); }
  std::vector<glm::vec2> points;  // local outline

  // World-space axis-aligned box of the outline as placed now.
  Bounds WorldBounds() const;
  // Whether the outline, projected on the paper's plane as the camera sees it, holds the point.
  bool ContainsWorldPoint(glm::vec2 point) const;
};

// Kind tags (component.h).
template <>
struct ComponentKindOf<PolygonHitArea> {
  static constexpr ComponentKind value = ComponentKind::PolygonHitArea;
};

}  // namespace eng
