// Points along the paper's edge lines as the renderer draws them (sprite_edges.h), one a screen
// pixel apart, for reading a drawn frame back: only where the line shows (no part above covers
// it), away from its ends (where it meets the next side's line) and where the part is wide
// enough to keep paper beside it (not in an acute tip, where a part's lines meet).
//
//   for (const levels::EdgeSample& s : levels::SampleVisibleEdges(controller, camera)) ...
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace eng {
struct Camera;
}
class GameController;

namespace levels {

struct EdgeSample {
  int line = 0;                   // which line, numbered in the frame
  glm::vec2 middle{0.0f};         // screen pixel on the line's middle, inside the screen
  glm::vec2 inward{0.0f};         // unit, on the screen: across the line, towards its paper
  float width = 0.0f;             // the line's opaque core, pixels
  bool besideBackground = false;  // no part lies a few pixels beyond its rim
};

// How far past the line's outer side, in pixels, a sample's background is looked for.
inline constexpr float kBackgroundPixels = 4.0f;

std::vector<EdgeSample> SampleVisibleEdges(const GameController& controller, const eng::Camera& camera);

}  // namespace levels
