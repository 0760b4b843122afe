// Plane geometry of a level's shapes: where a part's centre is, how much area a polygon holds,
// and on which side of a fold line a point lies. Pure functions over world points; the loader
// checks files with them and the game takes a part's centre and swing sense from them.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace levels {

// The bounding-box centre of a polygon: where the game takes a part's centre from.
glm::vec2 PolygonCenter(const std::vector<glm::vec2>& polygon);
// The signed area (counter-clockwise positive), by the shoelace sum in double precision.
double PolygonArea(const std::vector<glm::vec2>& polygon);
// Signed distance of `point` from the line through `from` and `to`: positive on the left of
// from -> to; 0 for a line of no length.
float SideOfLine(glm::vec2 from, glm::vec2 to, glm::vec2 point);
// Distance from `point` to the infinite line through `from` and `to`.
float DistanceToLine(glm::vec2 from, glm::vec2 to, glm::vec2 point);

}  // namespace levels
