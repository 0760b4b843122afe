/*
 * Finds the colour a level face shows at a point of its resting part, choosing between plain
 * colour, a fixed texture point and the mapped picture.
 */
#include "picture_texture.h"

#include "engine/polygon_contains.h"

namespace level_tools {

Polygon ToPolygon(const std::vector<glm::vec2>& points) {
  Polygon out;
  for (const glm::vec2& p : points) out.push_back(glm::dvec2(p));
  return out;
}

glm::dvec4 FaceColorAt(const levels::Face& face, const RgbaImage* texture, glm::dvec2 rest) {
  if (face.texture.empty()) return face.color;
  // A textured face without its image shows as opaque magenta.
  if (!texture) return {1.0, 0.0, 1.0, 1.0};
  const levels::FacePiece* hit = nullptr;
  for (const levels::FacePiece& piece : face.pieces) {
    if (eng::PolygonContains(piece.polygon, rest)) hit = &piece;
  }
  if (!face.pieces.empty() && !hit) return glm::dvec4(0.0);
  glm::dvec2 uv;
  if (hit && hit->fixed) {
    uv = glm::dvec2(hit->at);
  } else {
    const glm::dvec2 q = glm::dmat2(face.mapLinear) * rest + glm::dvec2(face.mapOffset);
    const glm::dvec4 r(face.uvRect);
    // World y goes up and v goes down, so q.y = r.w, the top edge, gives v = 0.
    uv = {(q.x - r.x) / (r.z - r.x), (r.w - q.y) / (r.w - r.y)};
  }
  const glm::dvec4 c = texture->Sample(uv.x, uv.y);
  // Blends over white and returns an opaque colour: black at alpha 0.25 becomes 0.75 grey.
  return {glm::dvec3(c) * c.a + glm::dvec3(1.0) * (1.0 - c.a), 1.0};
}

}  // namespace level_tools
