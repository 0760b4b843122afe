/*
 * Compares two render lists and settles how much of the screen has to be redrawn. Sizes and
 * frame-wide values are checked first, which lets the item loops index both lists in step. A world
 * or mask difference ends the comparison at once, while differing UI images widen one shared
 * bounding box that is then clamped and weighed against the screen.
 */
#include "engine/render_damage.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Sprites compare by pointer, so one altered in place would still count as the same.
bool SameWorldItem(const WorldDraw& a, const WorldDraw& b) {
  return a.kind == b.kind && a.model == b.model && a.sprite == b.sprite && a.positions == b.positions &&
         a.width == b.width && a.color == b.color && a.sort == b.sort && a.mask == b.mask &&
         a.sequence == b.sequence;
}

bool SameMask(const MaskDraw& a, const MaskDraw& b) {
  return a.model == b.model && a.sprite == b.sprite && a.isCustomRangeActive == b.isCustomRangeActive &&
         a.front == b.front && a.back == b.back && a.layer == b.layer && a.owner == b.owner &&
         a.leavesOutEdges == b.leavesOutEdges;
}

bool SameUiItem(const UiDraw& a, const UiDraw& b) {
  return a.kind == b.kind && a.rect.min == b.rect.min && a.rect.max == b.rect.max && a.color == b.color &&
         a.texture == b.texture && a.text == b.text && a.fontSize == b.fontSize && a.align == b.align;
}

// The pixels an image's quad can touch: its rectangle rounded outward, plus one pixel for the
// rasteriser's rounding at the edges.
void Grow(const Rect& r, glm::ivec2& lo, glm::ivec2& hi) {
  // Ordering the corners first keeps a flipped rectangle valid. An x span of 10.2 to 20.5 gives lo
  // 9 and hi 22, with hi exclusive.
  lo = glm::min(lo, glm::ivec2(static_cast<int>(std::floor(std::min(r.min.x, r.max.x))) - 1,
                               static_cast<int>(std::floor(std::min(r.min.y, r.max.y))) - 1));
  hi = glm::max(hi, glm::ivec2(static_cast<int>(std::ceil(std::max(r.min.x, r.max.x))) + 1,
                               static_cast<int>(std::ceil(std::max(r.min.y, r.max.y))) + 1));
}

}  // namespace

Damage ChangedRegion(const RenderList& shown, const RenderList& next) {
  Damage whole;
  whole.kind = Damage::Kind::Whole;
  if (shown.screenWidth != next.screenWidth || shown.screenHeight != next.screenHeight ||
      shown.viewProjection != next.viewProjection || shown.clearColor != next.clearColor ||
      shown.uiBehindWorld != next.uiBehindWorld || shown.world.size() != next.world.size() ||
      shown.masks.size() != next.masks.size() || shown.ui.size() != next.ui.size()) {
    return whole;
  }
  for (size_t i = 0; i < next.world.size(); ++i) {
    if (!SameWorldItem(shown.world[i], next.world[i])) return whole;
  }
  for (size_t i = 0; i < next.masks.size(); ++i) {
    if (!SameMask(shown.masks[i], next.masks[i])) return whole;
  }
  bool changed = false;
  // The box starts inside out, so it stays empty after clamping if the changed images lie wholly
  // off one side of the screen.
  glm::ivec2 lo(next.screenWidth, next.screenHeight), hi(0, 0);
  for (size_t i = 0; i < next.ui.size(); ++i) {
    const UiDraw& a = shown.ui[i];
    const UiDraw& b = next.ui[i];
    if (SameUiItem(a, b)) continue;
    if (a.kind != UiDraw::Kind::Image || b.kind != UiDraw::Kind::Image) return whole;
    // The old rectangle is needed too: its pixels still show the image where it was.
    Grow(a.rect, lo, hi);
    Grow(b.rect, lo, hi);
    changed = true;
  }
  Damage damage;
  if (!changed) {
    damage.kind = Damage::Kind::None;
    return damage;
  }
  lo = glm::max(lo, glm::ivec2(0));
  hi = glm::min(hi, glm::ivec2(next.screenWidth, next.screenHeight));
  if (hi.x <= lo.x || hi.y <= lo.y) {  // what changed lies off screen
    damage.kind = Damage::Kind::None;
    return damage;
  }
  // Computed in 64 bits so that large sizes do not overflow. On an 800 by 600 screen a 500 by 480
  // region is exactly half and stays a region; anything larger becomes a whole redraw.
  const long long area = static_cast<long long>(hi.x - lo.x) * (hi.y - lo.y);
  if (2 * area > static_cast<long long>(next.screenWidth) * next.screenHeight) return whole;
  damage.kind = Damage::Kind::Region;
  damage.region = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return damage;
}

}  // namespace eng
