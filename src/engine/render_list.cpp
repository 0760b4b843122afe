#include "engine/render_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/game_object.h"
#include "engine/radix_sort.h"
#include "engine/world.h"

namespace eng {
namespace {
// A hash over 64-bit words of what changes the picture: every value is folded in a word at a
// time (shorter values padded with zeros) into one of four lanes in turn, so consecutive words
// do not wait for each other's multiply, and the lanes are mixed together at the end.
struct Hasher {
  uint64_t lanes[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                       0x27D4EB2F165667C5ull};
  unsigned next = 0;
  void Word(uint64_t w) {
    uint64_t& h = lanes[next++ & 3u];
    h = (h ^ w) * 0xff51afd7ed558ccdull;
  }
  uint64_t Final() const {
    uint64_t h = 0;
    for (uint64_t lane : lanes) {
      h = (h ^ lane ^ (lane >> 31)) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 29;
    }
    return h;
  }
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; n -= 8, p += 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      Word(w);
    }
    if (n > 0) {
      uint64_t w = 0;
      std::memcpy(&w, p, n);
      Word(w ^ (uint64_t{n} << 56));
    }
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  void String(const std::string& s) {
    Word(s.size());
    Bytes(s.data(), s.size());
  }
};

uint32_t FloatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

uint64_t PackSort(SortKey key) {
  return key.packed();
}

// The next unused item of a list being rebuilt: the vectors of the last build keep their
// storage, so a steady list allocates nothing.
template <class T>
T& NextItem(std::vector<T>& items, size_t& used) {
  if (used == items.size()) items.emplace_back();
  return items[used++];
}
}  // namespace

uint64_t RenderList::Hash() const {
  Hasher h;
  h.Value(viewProjection);
  h.Value(clearColor);
  h.Word(static_cast<uint64_t>(static_cast<uint32_t>(screenWidth)) << 32 |
         static_cast<uint32_t>(screenHeight));
  for (const WorldDraw& d : world) {
    h.Value(d.model);
    h.Word(reinterpret_cast<uintptr_t>(d.sprite.get()));
    if (!d.positions.empty()) h.Bytes(d.positions.data(), d.positions.size() * sizeof(glm::vec3));
    h.Value(d.color);
    h.Word(PackSort(d.sort));
    h.Word(uint64_t{static_cast<uint8_t>(d.kind)} | uint64_t{static_cast<uint8_t>(d.mask)} << 8 |
           uint64_t{FloatBits(d.width)} << 32);
  }
  for (const MaskDraw& m : masks) {
    h.Value(m.model);
    h.Word(reinterpret_cast<uintptr_t>(m.sprite.get()));
    h.Word(PackSort(m.front));
    h.Word(PackSort(m.back));
    h.Word(PackSort(m.owner));
    h.Word(uint64_t{m.leavesOutEdges});
    h.Word(uint64_t{m.isCustomRangeActive} << 32 | static_cast<uint32_t>(m.layer));
  }
  h.Value(uiBehindWorld);
  for (const UiDraw& u : ui) {
    h.Value(u.rect.min);
    h.Value(u.rect.max);
    h.Value(u.color);
    h.String(u.texture);
    h.String(u.text);
    h.Word(uint64_t{static_cast<uint8_t>(u.kind)} | uint64_t{static_cast<uint32_t>(u.align)} << 8 |
           uint64_t{FloatBits(u.fontSize)} << 32);
  }
  return h.Final();
}

void RenderList::Clear() {
  world.clear();
  masks.clear();
  ui.clear();
  uiBehindWorld = 0;
}

namespace {
// One drawable met by the walk, before it is sorted and written into the list.
struct Found {
  uint64_t key;       // SortKey::packed()
  uint64_t sequence;  // creation order among the items
  const Component* component;
  const GameObject* object;
};

}  // namespace

void BuildWorldDraws(const World& world, RenderList& list) {
  const Camera& cam = world.camera();
  list.viewProjection = cam.ViewProjection();
  list.screenWidth = cam.screenWidth;
  list.screenHeight = cam.screenHeight;
  // The walk notes what draws, in creation order; the items are then sorted back to front by
  // (sorting layer, order, creation order) and each written once, in its place.
  static thread_local std::vector<Found> found, scratch;
  found.clear();
  size_t masks = 0;
  world.ForEachObject([&](const GameObject& o) {
    if (!o.activeInHierarchy() || o.IsDestroyRequested() || !world.IsLive(o)) return;
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      switch (c->kind()) {
        case ComponentKind::SpriteRenderer: {
          const auto* s = static_cast<const SpriteRenderer*>(c.get());
          if (s->sprite) found.push_back({s->sortKey().packed(), found.size(), c.get(), &o});
          break;
        }
        case ComponentKind::LineRenderer: {
          const auto* l = static_cast<const LineRenderer*>(c.get());
          found.push_back({SortKey{l->sortingLayer, l->sortingOrder}.packed(), found.size(), c.get(), &o});
          break;
        }
        case ComponentKind::SpriteMask: {
          const auto* m = static_cast<const SpriteMask*>(c.get());
          if (!m->sprite) break;
          MaskDraw& md = NextItem(list.masks, masks);
          md.model = o.transform().WorldMatrix();
          md.sprite = m->sprite;
          md.isCustomRangeActive = m->isCustomRangeActive;
          md.front = m->front;
          md.back = m->back;
          md.layer = m->layer;
          md.leavesOutEdges = m->leavesOutEdges;
          const GameObject* parent = o.parent();
          const auto* drawn = parent ? parent->GetComponent<SpriteRenderer>() : nullptr;
          md.owner = drawn ? drawn->sortKey() : SortKey{};
          break;
        }
        default:
          break;
      }
    }
  });
  list.masks.resize(masks);
  RadixSortByKey(found, scratch, [](const Found& f) { return f.key; });
  list.world.resize(found.size());
  for (size_t i = 0; i < found.size(); ++i) {
    // What the writing reads lives apart on the heap: ask for it some items ahead, every
    // cache line of it (the component's kind and colour lie a line apart, and the transform's
    // kept matrix at its end may reach into a third line).
    if (i + 32 < found.size()) {
      const auto* component = reinterpret_cast<const char*>(found[i + 32].component);
      const auto* transform = reinterpret_cast<const char*>(&found[i + 32].object->transform());
      __builtin_prefetch(component);
      __builtin_prefetch(component + 64);
      __builtin_prefetch(transform);
      __builtin_prefetch(transform + 64);
      __builtin_prefetch(transform + sizeof(Transform) - 1);
    }
    const Found& f = found[i];
    WorldDraw& d = list.world[i];
    d.sequence = f.sequence;
    if (f.component->kind() == ComponentKind::SpriteRenderer) {
      const auto* s = static_cast<const SpriteRenderer*>(f.component);
      d.kind = WorldDraw::Kind::Sprite;
      d.model = f.object->transform().WorldMatrix();
      // A list rebuilt every frame mostly holds the same sprite in the same place: the shared
      // pointer is left alone then, sparing two atomic count changes per sprite.
      if (d.sprite != s->sprite) d.sprite = s->sprite;
      d.positions.clear();
      d.width = 0.0f;
      d.color = s->color;
      d.sort = s->sortKey();
      d.mask = s->maskInteraction;
    } else {
      const auto* l = static_cast<const LineRenderer*>(f.component);
      d.kind = WorldDraw::Kind::Line;
      d.model = glm::mat4(1.0f);
      d.sprite.reset();
      d.positions.assign(l->positions.begin(), l->positions.end());
      d.width = l->width;
      d.color = l->color;
      d.sort = {l->sortingLayer, l->sortingOrder};
      d.mask = MaskInteraction::None;
    }
  }
}

}  // namespace eng
