/*
 * Walks the middle of each part's edge lines one screen pixel at a time and keeps the points where
 * the line shows. The edge quads are rebuilt from the sprite and its world matrix, and the
 * covering tests run in world units against the parts' hit areas. Only points that pass are
 * converted to screen pixels and checked against the screen's bounds.
 */
#include "level/edge_samples.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/hit_area.h"
#include "engine/sprite.h"
#include "engine/sprite_edges.h"
#include "fold/game_controller.h"
#include "fold/part.h"

namespace levels {
namespace {

bool Covered(const std::vector<const eng::PolygonHitArea*>& areas, glm::vec2 world) {
  // Parts without a hit area are listed as null and cover nothing.
  return std::any_of(areas.begin(), areas.end(),
                     [&](const eng::PolygonHitArea* a) { return a && a->ContainsWorldPoint(world); });
}

}  // namespace

std::vector<EdgeSample> SampleVisibleEdges(const GameController& controller, const eng::Camera& camera) {
  std::vector<EdgeSample> samples;
  const float upp = camera.UnitsPerPixel();
  std::vector<const eng::SpriteRenderer*> parts;
  for (const eng::Ref<Part>& ref : controller.partList) {
    if (const Part* part = ref.get()) {
      const auto* renderer = part->gameObject().GetComponent<eng::SpriteRenderer>();
      if (renderer && renderer->sprite) parts.push_back(renderer);
    }
  }
  const glm::vec2 screen{static_cast<float>(camera.screenWidth), static_cast<float>(camera.screenHeight)};
  auto onScreen = [&](glm::vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < screen.x && p.y < screen.y; };
  int line = 0;
  std::vector<eng::EdgeQuad> quads;
  for (const eng::SpriteRenderer* part : parts) {
    std::vector<const eng::PolygonHitArea*> above, others;
    for (const eng::SpriteRenderer* other : parts) {
      if (other == part) continue;
      others.push_back(other->gameObject().GetComponent<eng::PolygonHitArea>());
      // Only parts with a greater sort key can hide the line; the full list serves the background
      // test, where a part below counts too.
      if (part->sortKey() < other->sortKey()) above.push_back(others.back());
    }
    const eng::PolygonHitArea* own = part->gameObject().GetComponent<eng::PolygonHitArea>();
    if (!own) continue;
    quads.clear();
    eng::BuildEdgeQuads(*part->sprite, part->transform().WorldMatrix(), upp, quads);
    for (const eng::EdgeQuad& q : quads) {
      // Counted before the checks below, so a line that yields no samples still uses up its
      // number.
      const int index = line++;
      // The middle line of the core, whose outer side is corners 0 and 1; its ends may be cut on
      // a slant, so its width is measured square to it.
      const glm::vec2 a = 0.5f * glm::vec2(q.core[0] + q.core[3]),
                      b = 0.5f * glm::vec2(q.core[1] + q.core[2]);
      const float length = glm::length(b - a) / upp;
      // Written this way round to refuse NaN as well; a zero length could not be normalized.
      if (!(length > 0.0f)) continue;
      const glm::vec2 along = glm::normalize(b - a);
      const glm::vec2 toInner = glm::vec2(q.core[3] - q.core[0]);
      glm::vec2 across{-along.y, along.x};
      // Of the two perpendiculars, takes the one pointing from the outer side towards corner 3,
      // whatever way the quad winds.
      if (glm::dot(across, toInner) < 0.0f) across = -across;
      const float width = glm::dot(toInner, across);
      const float corner = width / upp + 8.0f;
      for (float t = corner; t < length - corner; t += 1.0f) {
        const glm::vec2 middle = a + along * (t * upp);
        // Three pixels past the core's inner side, while the outer point lies kBackgroundPixels
        // past its outer side.
        const glm::vec2 inner = middle + across * (0.5f * width + 3.0f * upp);
        const glm::vec2 outer = middle - across * (0.5f * width + kBackgroundPixels * upp);
        if (Covered(above, middle) || Covered(above, inner)) continue;
        // Measured from the middle, this probe lies 1.5 core widths plus kMinRimPixels + 4 pixels
        // inward; in a narrow tip it falls outside the part.
        if (!own->ContainsWorldPoint(inner + across * (width + (eng::kMinRimPixels + 1.0f) * upp))) continue;
        const glm::vec2 s = camera.WorldToScreen(middle);
        const glm::vec2 sInner = camera.WorldToScreen(inner), sOuter = camera.WorldToScreen(outer);
        if (!onScreen(s) || !onScreen(sInner) || !onScreen(sOuter)) continue;
        // On the screen y runs down: the world's inward direction flips its y.
        samples.push_back({index, s, {across.x, -across.y}, width / upp, !Covered(others, outer)});
      }
    }
  }
  return samples;
}

}  // namespace levels
