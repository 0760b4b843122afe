/*
 * Places a polygon's local outline in the world, for a bounding box and for a point test. The
 * matrix is fetched on each call, so both answers follow the current transform.
 */
#include "engine/hit_area.h"

#include <algorithm>

#include "engine/game_object.h"

namespace eng {

Bounds PolygonHitArea::WorldBounds() const {
  Bounds b;
  if (points.empty()) {
    b.min = b.max = transform().position();
    return b;
  }
  const glm::mat4 m = transform().WorldMatrix();
  // The first point seeds both corners; growing from the zero default would stretch the box to the
  // origin.
  bool first = true;
  for (const glm::vec2& p : points) {
    const glm::vec3 w = glm::vec3(m * glm::vec4(p, 0.0f, 1.0f));
    if (first) {
      b.min = b.max = w;
      first = false;
    } else {
      b.min = glm::min(b.min, w);
      b.max = glm::max(b.max, w);
    }
  }
  return b;
}

bool PolygonHitArea::ContainsWorldPoint(glm::vec2 point) const {
  if (points.size() < 3) return false;
  const glm::mat4 m = transform().WorldMatrix();
  std::vector<glm::vec2> projected;
  projected.reserve(points.size());
  // Dropping z after the transform makes a tilted outline count with its foreshortened shape.
  for (const glm::vec2& p : points) projected.push_back(glm::vec2(m * glm::vec4(p, 0.0f, 1.0f)));
  return PolygonContains(projected, point);
}

}  // namespace eng
