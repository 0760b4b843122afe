// Frame step 2: a press goes to the UI first; if no widget is under it, to the topmost polygon
// hit area under it (by sorting layer, then order, then the later-created object).
#include "engine/hit_area.h"
#include "engine/key_focus.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace eng {

PolygonHitArea* World::HitAreaAt(glm::vec2 screen) const {
  const glm::vec2 point = camera_.ScreenToWorld(screen);
  PolygonHitArea* best = nullptr;
  std::pair<int, int> bestSort{0, 0};
  uint64_t bestSequence = 0;
  for (PolygonHitArea* area : FindObjectsOfType<PolygonHitArea>()) {
    if (!area->enabled() || !area->ContainsWorldPoint(point)) continue;
    const SpriteRenderer* sprite = area->gameObject().GetComponent<SpriteRenderer>();
    const std::pair<int, int> sort =
        sprite ? std::make_pair(sprite->sortingLayer(), sprite->sortingOrder()) : std::make_pair(-1, 0);
    const uint64_t sequence = area->gameObject().sequence_;
    if (!best || sort > bestSort || (sort == bestSort && sequence > bestSequence)) {
      best = area;
      bestSort = sort;
      bestSequence = sequence;
    }
  }
  return best;
}

void World::DispatchPress() {
  keyFocus_.Step(*this);  // a key may press what it focuses: a tap like a finger's
  if (!input_.pointerWentDown()) return;
  const glm::vec2 screen = input_.pressPosition();
  if (ui_->PressAt(screen)) return;
  PolygonHitArea* best = HitAreaAt(screen);
  if (!best) return;
  GameObject& target = best->gameObject();
  const ObjectId id = target.id_;
  for (size_t i = 0; i < target.components_.size(); ++i) {
    if (!ResolveObject(id)) return;
    Component& c = *target.components_[i];
    if (c.IsActiveAndEnabled()) c.OnPress();
  }
}

}  // namespace eng
