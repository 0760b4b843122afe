// The picture textures as tools/pictures/build_pictures.mjs lays them out: 1024 x 1024, opaque,
// the picture's box in the middle with a margin of 15% of the box on each side in the printed
// paper's colour, and two swatches in that margin that faces draw plain paper and the paper's
// edge from (a face piece with a fixed texture point). Also the sampling of a level face as
// the game's mesh shows it, shared by the CPU raster and the art checks.
#pragma once

#include <glm/glm.hpp>

#include "level/level_file.h"
#include "polygon_math.h"
#include "rgba_image.h"

namespace level_tools {

inline constexpr int kPictureTexels = 1024;
inline constexpr double kPictureMargin = 0.15;  // of the box, each side
// The whole texture spans this many boxes.
inline constexpr double kPictureSpan = 1.0 + 2.0 * kPictureMargin;
inline constexpr glm::u8vec3 kPrintedPaper{0xfb, 0xf7, 0xee};
inline constexpr glm::u8vec3 kEdgeColor{0x4a, 0x40, 0x38};
// Texture points (u, v; v = 0 at the top) of the two swatches.
inline constexpr glm::dvec2 kPaperAt{0.5, 2.5 / kPictureTexels};
inline constexpr glm::dvec2 kEdgeAt{7.0 / kPictureTexels, 7.0 / kPictureTexels};
// The top-left corner square that holds the edge swatch: no mapped piece may reach into it.
inline constexpr double kSwatchCorner = 14.0 / kPictureTexels;

// The screen the art is judged on: a 1080 x 1920 portrait phone, whose camera shows 10 world
// units of height, so 5.625 units across at 192 pixels per unit.
inline constexpr double kScreenWidthUnits = 5.625;
inline constexpr double kScreenPixelsPerUnit = 1080.0 / kScreenWidthUnits;

// Is this texel part of the picture rather than the paper it is printed on?
inline bool IsPictureTexel(glm::u8vec4 c, glm::u8vec3 paper) {
  const int d = std::abs(int(c.r) - paper.r) + std::abs(int(c.g) - paper.g) + std::abs(int(c.b) - paper.b);
  return d > 24;
}

Polygon ToPolygon(const std::vector<glm::vec2>& points);

// The colour a face shows at `rest` (a point of its part at rest, world units), as the mesh the
// level builder makes draws it: the last piece holding the point, or the whole face when it has
// no pieces; alpha 0 where no piece holds it. `texture` may be null for a colour face.
glm::dvec4 FaceColorAt(const levels::Face& face, const RgbaImage* texture, glm::dvec2 rest);

}  // namespace level_tools
