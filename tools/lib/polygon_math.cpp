/*
 * Supplies the geometry of folding: reflections over lines, the motions they compose to, and the
 * clipping, measuring and tidying of polygons. Side decides what is inside for both clipping and
 * containment, so those rely on counter-clockwise input. Transform restores that winding after a
 * mirror, which lets folded polygons go straight into ClipConvex.
 */
#include "polygon_math.h"

#include <algorithm>
#include <cmath>

namespace level_tools {

Motion Motion::Then(const Motion& next) const {
  // Putting x' = L1 x + o1 into L2 x' + o2 gives L2 L1 x + (L2 o1 + o2), so `next` multiplies from
  // the left.
  return {next.linear * linear, next.linear * offset + next.offset};
}

Motion Motion::Inverse() const {
  const glm::dmat2 inv = glm::inverse(linear);
  return {inv, -(inv * offset)};
}

Motion ReflectionOver(const Segment& line) {
  // The two ends must differ, or there is no direction to normalize.
  const glm::dvec2 d = glm::normalize(line.to - line.from);
  // Reflection about a line through the origin with direction d is 2 d d^T - I.
  const glm::dmat2 linear(2.0 * d.x * d.x - 1.0, 2.0 * d.x * d.y, 2.0 * d.x * d.y, 2.0 * d.y * d.y - 1.0);
  // The offset makes line.from map to itself: for the line y = 1 it is (0, 2), so (0, 3) lands on
  // (0, -1).
  return {linear, line.from - linear * line.from};
}

glm::dvec2 Reflect(const Segment& line, glm::dvec2 p) {
  return ReflectionOver(line).Apply(p);
}

Polygon Transform(const Polygon& polygon, const Motion& motion) {
  Polygon out;
  out.reserve(polygon.size());
  for (const glm::dvec2& p : polygon) out.push_back(motion.Apply(p));
  // A mirror flips the winding and reversing restores it, but corner i of the result then no
  // longer matches corner i of the input.
  if (motion.IsMirror()) std::reverse(out.begin(), out.end());
  return out;
}

// Shoelace sum: positive for counter-clockwise corners, negative for clockwise, 0 for an empty
// polygon.
double SignedArea(const Polygon& polygon) {
  double area = 0.0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const glm::dvec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5;
}

double Side(const Segment& line, glm::dvec2 p) {
  const glm::dvec2 d = line.to - line.from, v = p - line.from;
  // Dividing by the length makes this a distance in world units, which is what lets Contains take
  // its margin as a distance.
  return (d.x * v.y - d.y * v.x) / glm::length(d);
}

Polygon ClipToSide(const Polygon& subject, const Segment& line) {
  Polygon out;
  for (size_t i = 0; i < subject.size(); ++i) {
    const glm::dvec2 a = subject[i], b = subject[(i + 1) % subject.size()];
    const double sa = Side(line, a), sb = Side(line, b);
    if (sa >= 0.0) out.push_back(a);
    // The signs differ here, so the divisor is never zero. With sa = 3 and sb = -1 the cut lies
    // 3/4 of the way from a to b. If a is on the line and b outside, a is added twice.
    if ((sa >= 0.0) != (sb >= 0.0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
  }
  return out;
}

Polygon ClipConvex(const Polygon& subject, const Polygon& clip) {
  Polygon out = subject;
  for (size_t i = 0; i < clip.size() && out.size() >= 3; ++i)
    out = ClipToSide(out, {clip[i], clip[(i + 1) % clip.size()]});
  if (out.size() < 3) out.clear();
  return out;
}

double OverlapArea(const Polygon& a, const Polygon& b) {
  const Polygon both = ClipConvex(a, b);
  return both.empty() ? 0.0 : std::fabs(SignedArea(both));
}

// A positive margin asks for that much room inside each edge; a negative one also accepts points
// slightly outside.
bool Contains(const Polygon& convex, glm::dvec2 p, double margin) {
  for (size_t i = 0; i < convex.size(); ++i) {
    if (Side({convex[i], convex[(i + 1) % convex.size()]}, p) < margin) return false;
  }
  return true;
}

// The polygon must not be empty, as the search starts from its first corner; the same goes for
// BoxMax.
glm::dvec2 BoxMin(const Polygon& polygon) {
  glm::dvec2 lo = polygon.front();
  for (const glm::dvec2& p : polygon) lo = glm::min(lo, p);
  return lo;
}

glm::dvec2 BoxMax(const Polygon& polygon) {
  glm::dvec2 hi = polygon.front();
  for (const glm::dvec2& p : polygon) hi = glm::max(hi, p);
  return hi;
}

Polygon Simplify(const Polygon& polygon) {
  Polygon out;
  for (const glm::dvec2& p : polygon) {
    if (out.empty() || glm::length(p - out.back()) > 1e-6) out.push_back(p);
  }
  while (out.size() > 1 && glm::length(out.front() - out.back()) <= 1e-6) out.pop_back();
  bool changed = true;
  while (changed && out.size() > 3) {
    changed = false;
    for (size_t i = 0; i < out.size(); ++i) {
      const glm::dvec2 a = out[(i + out.size() - 1) % out.size()], b = out[i], c = out[(i + 1) % out.size()];
      // Twice the area of triangle a, b, c; near zero means b adds no corner. The scan restarts
      // after each removal because the neighbours have changed.
      const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (std::fabs(cross) < 1e-9) {
        out.erase(out.begin() + static_cast<long>(i));
        changed = true;
        break;
      }
    }
  }
  return out;
}

}  // namespace level_tools
