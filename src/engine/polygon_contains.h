// Whether a point lies inside a polygon, by the even-odd rule (a ray to +x crosses the outline an
// odd number of times). The outline's points may be of a narrower type than the query point; the
// test runs in the query's precision. Fewer than three points hold nothing.
#pragma once

#include <vector>

namespace eng {

template <class Point, class Query>
bool PolygonContains(const std::vector<Point>& polygon, Query p) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Query a(polygon[i]), b(polygon[j]);
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace eng
