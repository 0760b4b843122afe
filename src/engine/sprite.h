// Sprite drawing: a sprite is a texture with a polygon mesh and per-vertex texture coordinates.
//
//   auto sprite = eng::MakeRectSprite("content/pictures/cat.png", {2.0f, 2.0f});
//   auto& r = object.AddComponent<eng::SpriteRenderer>();
//   r.sprite = sprite;
//   r.SetSortingLayer("Paper");
//   r.SetSortingOrder(3);
//
// Sprite masks write their sprite's shape into the stencil buffer; a sprite whose maskInteraction
// is VisibleInside (or Outside) is drawn only inside (outside) the masks whose range holds its
// sorting. A mask's range is (back, front]: with a custom range, from the back bound exclusive to
// the front bound inclusive, each a (layer, order) pair; without one, the mask's own layer.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/sprite_edges.h"

namespace eng {

struct Sprite {
  std::string texture;              // a content path, or "" for plain white
  std::vector<glm::vec2> vertices;  // local units (world units at scale 1)
  std::vector<glm::vec2> uvs;       // one per vertex, 0..1, v = 0 at the image top
  std::vector<uint16_t> triangles;  // indices, three per triangle
  std::vector<SpriteEdge> edges;    // lines kept visible at every scale (sprite_edges.h)
  std::string name;
};
using SpritePtr = std::shared_ptr<const Sprite>;

// A rectangle centred on the origin showing the whole texture.
SpritePtr MakeRectSprite(std::string texture, glm::vec2 size, std::string name = {});
// A convex or simple polygon (counter-clockwise) whose texture coordinates map the rectangle
// `uvRect` = (min x, min y, max x, max y) in local units onto the whole texture.
SpritePtr MakePolygonSprite(std::string texture, std::vector<glm::vec2> polygon, glm::vec4 uvRect,
                            std::string name = {});

enum class MaskInteraction : uint8_t { None, VisibleInside, VisibleOutside };

struct SortKey {
  int layer = 1;  // "Default"
  int order = 0;
  friend bool operator<(SortKey a, SortKey b) {
    return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
  }
  friend bool operator==(SortKey a, SortKey b) { return a.layer == b.layer && a.order == b.order; }
  friend bool operator<=(SortKey a, SortKey b) { return a < b || a == b; }
  // (layer, order) as one unsigned number with the same order.
  uint64_t packed() const {
    return (uint64_t{static_cast<uint32_t>(layer) ^ 0x80000000u} << 32) |
           (static_cast<uint32_t>(order) ^ 0x80000000u);
  }
};

// Whether a mask reaches an item sorted at `key`: inside (back, front] with a custom range, else
// every item of the mask's own layer. The scene's masks and the drawn ones share this rule.
inline bool MaskAffects(bool isCustomRangeActive, SortKey back, SortKey front, int layer, SortKey key) {
  if (isCustomRangeActive) return back < key && key <= front;
  return key.layer == layer;
}

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  SpriteRenderer() { SetKind(ComponentKind::SpriteRenderer); }
  SpritePtr sprite;
  glm::vec4 color{1.0f};
  MaskInteraction maskInteraction = MaskInteraction::None;

  int sortingLayer() const { return sort_.layer; }
  int sortingOrder() const { return sort_.order; }
  SortKey sortKey() const { return sort_; }
  void SetSortingLayer(const std::string& name);
  void SetSortingLayerId(int id) { sort_.layer = id; }
  void SetSortingOrder(int order) { sort_.order = order; }
  const std::string& sortingLayerName() const;

 private:
  SortKey sort_{};
};

class SpriteMask : public ComponentOf<SpriteMask> {
 public:
  SpriteMask() { SetKind(ComponentKind::SpriteMask); }
  SpritePtr sprite;
  bool isCustomRangeActive = false;
  SortKey front{1, 0};  // inclusive
  SortKey back{1, 0};   // exclusive; the host's default back bound is "Default", order 0
  // Sorting of the mask itself when no custom range is set: its whole layer.
  int layer = 1;
  // A paper's mask: its shape leaves out the bands of its sprite's edge lines (sprite_edges.h),
  // so what is drawn inside it (a fold line's dashes) stops at the paper's drawn edge.
  bool leavesOutEdges = false;

  bool Affects(SortKey key) const;
};

// A polyline in world coordinates; the fold lines use two points.
class LineRenderer : public ComponentOf<LineRenderer> {
 public:
  LineRenderer() { SetKind(ComponentKind::LineRenderer); }
  std::vector<glm::vec3> positions;
  float width = 0.02f;
  glm::vec4 color{0.2f, 0.2f, 0.2f, 1.0f};
  int sortingLayer = 3;  // "Line"
  int sortingOrder = 0;
};

// Kind tags (component.h).
template <>
struct ComponentKindOf<SpriteRenderer> {
  static constexpr ComponentKind value = ComponentKind::SpriteRenderer;
};
template <>
struct ComponentKindOf<SpriteMask> {
  static constexpr ComponentKind value = ComponentKind::SpriteMask;
};
template <>
struct ComponentKindOf<LineRenderer> {
  static constexpr ComponentKind value = ComponentKind::LineRenderer;
};

}  // namespace eng
