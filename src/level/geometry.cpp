/*
 * Stateless helpers over points in single precision, except for the area sum; DistanceToLine takes
 * its answer from SideOfLine, zero-length case included.
 */
#include "level/geometry.h"

#include <cmath>

namespace levels {

glm::vec2 PolygonCenter(const std::vector<glm::vec2>& polygon) {
  if (polygon.empty()) return glm::vec2(0.0f);
  glm::vec2 lo = polygon[0], hi = polygon[0];
  for (const glm::vec2& p : polygon) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return (lo + hi) * 0.5f;
}

double PolygonArea(const std::vector<glm::vec2>& polygon) {
  double area = 0.0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    // Widened before multiplying, so the products lose no digits to float; corners (0,0), (1,0),
    // (1,1), (0,1) sum to 2 and give area 1.
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return area * 0.5;
}

float SideOfLine(glm::vec2 from, glm::vec2 to, glm::vec2 point) {
  const glm::vec2 d = to - from, v = point - from;
  const float length = glm::length(d);
  if (length <= 0.0f) return 0.0f;
  return (d.x * v.y - d.y * v.x) / length;
}

float DistanceToLine(glm::vec2 from, glm::vec2 to, glm::vec2 point) {
  return std::fabs(SideOfLine(from, to, point));
}

}  // namespace levels
