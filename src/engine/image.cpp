/*
 * Supplies an image's sprite and fits its picture into a UI rect, taking the aspect ratio from the
 * sprite's vertex bounds.
 */
#include "engine/image.h"

#include <algorithm>

namespace eng {
namespace {
// Width over height of the sprite's vertex bounds; 0 when it has no area.
float AspectOf(const Sprite& sprite) {
  if (sprite.vertices.empty()) return 0.0f;
  glm::vec2 lo = sprite.vertices.front();
  glm::vec2 hi = lo;
  for (const glm::vec2& v : sprite.vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  const glm::vec2 size = hi - lo;
  return size.x > 0.0f && size.y > 0.0f ? size.x / size.y : 0.0f;
}
}  // namespace

void Image::SetTexture(std::string path, glm::vec2 size) {
  sprite = MakeRectSprite(std::move(path), size);
}

const std::string& Image::texture() const {
  // The shared empty string outlives the call, so a reference can be returned without a sprite.
  static const std::string none;
  return sprite ? sprite->texture : none;
}

Rect Image::FitRect(const Rect& rect) const {
  if (!preserveAspect || !sprite) return rect;
  const float aspect = AspectOf(*sprite);
  const glm::vec2 size = rect.size();
  // Also keeps the divisions below away from zero.
  if (aspect <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return rect;
  glm::vec2 fitted = size;
  // A 200x100 rect with aspect 1 gives 2 > 1, so the width shrinks to 100; a 100x200 rect with
  // aspect 2 keeps its width and gets height 50.
  if (size.x / size.y > aspect) {
    fitted.x = size.y * aspect;
  } else {
    fitted.y = size.x / aspect;
  }
  const glm::vec2 c = rect.center();
  return {c - fitted * 0.5f, c + fitted * 0.5f};
}

}  // namespace eng
