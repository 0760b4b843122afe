// Edge lines of a sprite: straight lines in the sprite's plane (a paper's outline, the dashes of
// a fold line) that must read at every scale. A line drawn as geometry of the sprite's own width
// thins below a pixel when the sprite is drawn small, and the rasteriser then draws it in some
// pixel columns and not in others; an edge is instead widened in screen space to at least
// kMinEdgePixels and given a feather of kEdgeFeatherPixels on each side that fades to nothing,
// so it is antialiased without a special shader.
//
//   sprite.edges.push_back({{-1, 0}, {1, 0}, 0.02f, edgeUv});  // local units, like vertices
//   std::vector<eng::EdgeQuad> quads;
//   eng::BuildEdgeQuads(sprite, model, unitsPerPixel, quads);   // what the renderer draws
//
// Pixels are the screen's physical pixels (the camera's), so a high-density screen gets the same
// physical width as any other.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace eng {

struct Sprite;

// Where a one-sided line ends: the half-plane (local units) `keep` points into, its boundary through
// `at`. A line ending in a corner of its paper is cut there on the slant, so that however wide
// it is drawn it stays inside the paper and meets the next side's line without a spur. A zero
// `keep` leaves that end square.
struct EdgeCap {
  glm::vec2 at{0.0f};
  glm::vec2 keep{0.0f};
};

struct SpriteEdge {
  glm::vec2 from{0.0f};  // the line's middle, local units
  glm::vec2 to{0.0f};
  float width = 0.0f;  // local units at scale 1
  glm::vec2 uv{0.0f};  // the texture point that gives the line its colour
  // Zero: the line widens to both sides alike. Else the unit direction (local) in which it
  // widens, keeping its other, outer side inside the paper (so a part lying exactly over another
  // hides the lower one's line): `outerRoom` is the rim of paper between that side and the
  // paper's outline, never drawn narrower than kMinRimPixels.
  glm::vec2 inward{0.0f};
  float outerRoom = 0.0f;      // local units
  EdgeCap capFrom{}, capTo{};  // the ends of a one-sided line
};

inline constexpr float kMinEdgePixels = 1.5f;
inline constexpr float kEdgeFeatherPixels = 1.0f;
inline constexpr float kMinRimPixels = 2.0f;  // paper left outside a one-sided line
// A paper's (one-sided) line is drawn this much darker than its texture point: against the
// papers' light rims it then holds about 9:1, and of any two colours 9:1 apart, one reads at
// least 3:1 against whatever lies behind the paper's edge (a dark sky, a light star or anything
// between).
inline constexpr float kPaperLineShade = 0.6f;

// One edge as drawn, in world space: the opaque core and the feather's outer corners (drawn
// transparent), each in the order from-left, to-left, to-right, from-right. `band` reaches on
// from the outer feather to the paper's outline across the rim (for a one-sided line): what a
// mask of the paper leaves out, so a line drawn inside the mask (a fold line's dashes) stops at
// the paper's drawn edge instead of covering its rim.
struct EdgeQuad {
  glm::vec3 core[4];
  glm::vec3 outer[4];
  glm::vec3 band[4];
  glm::vec2 uv{0.0f};
  float shade = 1.0f;  // what the line's colour is multiplied by
};

// The edges of `sprite` under `model`, on a screen of `unitsPerPixel` world units per pixel,
// appended to `out`. An edge seen end-on (its two ends on one pixel) is left out.
void BuildEdgeQuads(const Sprite& sprite, const glm::mat4& model, float unitsPerPixel,
                    std::vector<EdgeQuad>& out);

}  // namespace eng
