// Plane geometry for generated levels: convex polygons (counter-clockwise), reflections over
// fold lines and the rigid motions they compose to. Doubles throughout; the level files round.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace level_tools {

using Polygon = std::vector<glm::dvec2>;

struct Segment {
  glm::dvec2 from{0.0};
  glm::dvec2 to{0.0};
};

// x' = linear * x + offset: the motion a part has made through its folds so far.
struct Motion {
  glm::dmat2 linear{1.0};
  glm::dvec2 offset{0.0};

  glm::dvec2 Apply(glm::dvec2 p) const { return linear * p + offset; }
  Motion Then(const Motion& next) const;  // this first, then `next`
  Motion Inverse() const;
  bool IsMirror() const { return glm::determinant(linear) < 0.0; }
};

Motion ReflectionOver(const Segment& line);
glm::dvec2 Reflect(const Segment& line, glm::dvec2 p);
Polygon Transform(const Polygon& polygon, const Motion& motion);  // keeps counter-clockwise order

double SignedArea(const Polygon& polygon);
// Positive left of from -> to.
double Side(const Segment& line, glm::dvec2 p);
// The part of convex `subject` inside convex `clip` (both counter-clockwise); empty when none.
Polygon ClipConvex(const Polygon& subject, const Polygon& clip);
// The part of `subject` left of the line (Side >= 0).
Polygon ClipToSide(const Polygon& subject, const Segment& line);
double OverlapArea(const Polygon& a, const Polygon& b);
bool Contains(const Polygon& convex, glm::dvec2 p, double margin = 0.0);
glm::dvec2 BoxMin(const Polygon& polygon);
glm::dvec2 BoxMax(const Polygon& polygon);
// Drops repeated and collinear points.
Polygon Simplify(const Polygon& polygon);

}  // namespace level_tools
