#include "engine/render_list.h"

#include <algorithm>
#include <cstring>

#include "engine/game_object.h"
#include "engine/world.h"

namespace eng {
namespace {
// FNV-1a over the bytes that change what is drawn.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  void String(const std::string& s) {
    Value(s.size());
    Bytes(s.data(), s.size());
  }
};
}  // namespace

uint64_t RenderList::Hash() const {
  Hasher h;
  h.Value(viewProjection);
  h.Value(clearColor);
  h.Value(screenWidth);
  h.Value(screenHeight);
  for (const WorldDraw& d : world) {
    h.Value(d.kind);
    h.Value(d.model);
    h.Value(reinterpret_cast<uintptr_t>(d.sprite.get()));
    for (const glm::vec3& p : d.positions) h.Value(p);
    h.Value(d.width);
    h.Value(d.color);
    h.Value(d.sort.layer);
    h.Value(d.sort.order);
    h.Value(d.mask);
  }
  for (const MaskDraw& m : masks) {
    h.Value(m.model);
    h.Value(reinterpret_cast<uintptr_t>(m.sprite.get()));
    h.Value(m.isCustomRangeActive);
    h.Value(m.front.layer);
    h.Value(m.front.order);
    h.Value(m.back.layer);
    h.Value(m.back.order);
    h.Value(m.layer);
  }
  h.Value(uiBehindWorld);
  for (const UiDraw& u : ui) {
    h.Value(u.kind);
    h.Value(u.rect.min);
    h.Value(u.rect.max);
    h.Value(u.color);
    h.String(u.texture);
    h.String(u.text);
    h.Value(u.fontSize);
    h.Value(u.align);
  }
  return h.h;
}

void RenderList::Clear() {
  world.clear();
  masks.clear();
  ui.clear();
  uiBehindWorld = 0;
}

void BuildWorldDraws(const World& world, RenderList& list) {
  const Camera& cam = world.camera();
  list.viewProjection = cam.ViewProjection();
  list.screenWidth = cam.screenWidth;
  list.screenHeight = cam.screenHeight;
  list.world.clear();
  list.masks.clear();
  world.ForEachObject([&](const GameObject& o) {
    if (!o.activeInHierarchy() || o.IsDestroyRequested() || !world.IsLive(o)) return;
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (const auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
        if (!s->sprite) continue;
        WorldDraw d;
        d.kind = WorldDraw::Kind::Sprite;
        d.model = o.transform().WorldMatrix();
        d.sprite = s->sprite;
        d.color = s->color;
        d.sort = s->sortKey();
        d.mask = s->maskInteraction;
        d.sequence = list.world.size();
        list.world.push_back(std::move(d));
      } else if (const auto* l = dynamic_cast<const LineRenderer*>(c.get())) {
        WorldDraw d;
        d.kind = WorldDraw::Kind::Line;
        d.positions = l->positions;
        d.width = l->width;
        d.color = l->color;
        d.sort = {l->sortingLayer, l->sortingOrder};
        d.sequence = list.world.size();
        list.world.push_back(std::move(d));
      } else if (const auto* m = dynamic_cast<const SpriteMask*>(c.get())) {
        if (!m->sprite) continue;
        MaskDraw md;
        md.model = o.transform().WorldMatrix();
        md.sprite = m->sprite;
        md.isCustomRangeActive = m->isCustomRangeActive;
        md.front = m->front;
        md.back = m->back;
        md.layer = m->layer;
        list.masks.push_back(std::move(md));
      }
    }
  });
  std::stable_sort(list.world.begin(), list.world.end(), [](const WorldDraw& a, const WorldDraw& b) {
    if (!(a.sort == b.sort)) return a.sort < b.sort;
    return a.sequence < b.sequence;
  });
}

}  // namespace eng
