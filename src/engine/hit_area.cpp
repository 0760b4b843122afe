#include "engine/hit_area.h"

#include <algorithm>

#include "engine/game_object.h"

namespace eng {

bool PolygonContains(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const glm::vec2 a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

Bounds PolygonHitArea::WorldBounds() const {
  Bounds b;
  if (points.empty()) {
    b.min = b.max = transform().position();
    return b;
  }
  const glm::mat4 m = transform().WorldMatrix();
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
  for (const glm::vec2& p : points) projected.push_back(glm::vec2(m * glm::vec4(p, 0.0f, 1.0f)));
  return PolygonContains(projected, point);
}

}  // namespace eng
