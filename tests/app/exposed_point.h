// Where a finger can tap a part: a point inside its hit area, over no control, where no other
// part is drawn above it. Found on a 23 x 23 grid over the part's bounds; none when the part is
// covered everywhere.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/hit_area.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "fold/part.h"

namespace game_test {

inline std::optional<glm::vec2> ExposedPoint(const eng::World& world, const Part& part) {
  const auto* area = part.gameObject().GetComponent<eng::PolygonHitArea>();
  const auto* rend = part.gameObject().GetComponent<eng::SpriteRenderer>();
  if (!area || !rend) return std::nullopt;
  const eng::Bounds box = area->WorldBounds();
  constexpr int kSteps = 24;
  const std::vector<eng::PolygonHitArea*> areas = world.FindObjectsOfType<eng::PolygonHitArea>();
  for (int i = 1; i < kSteps; ++i) {
    for (int j = 1; j < kSteps; ++j) {
      const glm::vec2 p{box.min.x + (box.max.x - box.min.x) * static_cast<float>(i) / kSteps,
                        box.min.y + (box.max.y - box.min.y) * static_cast<float>(j) / kSteps};
      if (!area->ContainsWorldPoint(p) || world.ui().IsPointerOverUI(world.camera().WorldToScreen(p)))
        continue;
      bool covered = false;
      for (const eng::PolygonHitArea* other : areas) {
        if (other == area || !other->ContainsWorldPoint(p)) continue;
        const auto* otherRend = other->gameObject().GetComponent<eng::SpriteRenderer>();
        covered = covered || !otherRend || !(otherRend->sortKey() < rend->sortKey());
      }
      if (!covered) return p;
    }
  }
  return std::nullopt;
}

}  // namespace game_test
