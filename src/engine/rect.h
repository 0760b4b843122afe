// An axis-aligned rectangle: canvas units (y up) in the UI's layout, screen pixels (y down) in
// the render list and the font layout. `min` is the corner with the smaller coordinates.
#pragma once

#include <glm/glm.hpp>

namespace eng {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
};

}  // namespace eng
