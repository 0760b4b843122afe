/*
 * Builds sprite meshes from outlines and ties renderers and masks to the sorting rules. The
 * rectangle builder only prepares four corners for the polygon builder, which copies the vertices,
 * derives texture coordinates and cuts the outline into triangles. A renderer stores its layer as
 * a number and goes to the world's layer table to convert names.
 */
#include "engine/sprite.h"

#include <algorithm>

#include "engine/world.h"

namespace eng {

SpritePtr MakeRectSprite(std::string texture, glm::vec2 size, std::string name) {
  const glm::vec2 h = size * 0.5f;
  return MakePolygonSprite(std::move(texture), {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}},
                           {-h.x, -h.y, h.x, h.y}, std::move(name));
}

SpritePtr MakePolygonSprite(std::string texture, std::vector<glm::vec2> polygon, glm::vec4 uvRect,
                            std::string name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(texture);
  sprite->name = std::move(name);
  const glm::vec2 lo{uvRect.x, uvRect.y};
  const glm::vec2 span{uvRect.z - uvRect.x, uvRect.w - uvRect.y};
  for (const glm::vec2& p : polygon) {
    sprite->vertices.push_back(p);
    // uvRect needs a nonzero width and height. With (-1, -1, 1, 1), the top left point (-1, 1)
    // gives (0, 1), stored as (0, 0).
    const glm::vec2 uv = (p - lo) / span;
    sprite->uvs.push_back({uv.x, 1.0f - uv.y});
  }
  // Ear clipping: the pieces of paper are simple polygons, often not convex.
  std::vector<uint16_t> idx;
  for (size_t i = 0; i < polygon.size(); ++i) idx.push_back(static_cast<uint16_t>(i));
  // Twice the signed area: negative means clockwise, and reversing idx then makes a positive cross
  // product mean a convex corner. The vertices keep their order.
  double area = 0.0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  if (area < 0) std::reverse(idx.begin(), idx.end());
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  size_t guard = 0;
  // Each pass cuts one ear, so five corners leave three after two passes.
  while (idx.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      const uint16_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      const glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
      if (cross(a, b, c) <= 0.0f) continue;
      bool inside = false;
      for (uint16_t j : idx) {
        if (j == ia || j == ib || j == ic) continue;
        const glm::vec2 p = polygon[j];
        // A corner on the ear's border counts as inside and blocks the cut.
        if (cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      sprite->triangles.insert(sprite->triangles.end(), {ia, ib, ic});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // degenerate outline: give up on the rest rather than loop
  }
  if (idx.size() == 3) sprite->triangles.insert(sprite->triangles.end(), {idx[0], idx[1], idx[2]});
  return sprite;
}

void SpriteRenderer::SetSortingLayer(const std::string& name) {
  sort_.layer = world().sortingLayers().IdOf(name);
}

const std::string& SpriteRenderer::sortingLayerName() const {
  return world().sortingLayers().NameOf(sort_.layer);
}

bool SpriteMask::Affects(SortKey key) const {
  // With a custom range and both bounds left at (1, 0), no key passes.
  return MaskAffects(isCustomRangeActive, back, front, layer, key);
}

}  // namespace eng
