// Image: a drawn rectangle of the UI, a picture or a plain colour, and by default a press target.
//
//   auto& icon = object.AddComponent<eng::Image>();
//   icon.SetTexture("content/ui/music_on.png", {128, 96});  // or icon.sprite = someSprite;
//   icon.preserveAspect = true;    // fit the picture inside the rect, centred, without stretching
//   icon.color = {1, 1, 1, 0.8f};  // tint; canvas-group alpha multiplies it when drawn
//
// With no sprite the rect is filled with `color`. The sprite's texture is drawn whole over the
// rect; its mesh is used only for the aspect ratio (the width and height of its vertex bounds).
#pragma once

#include <string>

#include "engine/rect.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace eng {

class Image : public ComponentOf<Image, Graphic> {
 public:
  Image() { SetKind(ComponentKind::Image); }
  SpritePtr sprite;             // none: a plain colour
  bool preserveAspect = false;  // false: the picture stretches to the rect

  // A rectangle sprite of the texture; `size` gives its aspect ratio.
  void SetTexture(std::string path, glm::vec2 size = {1.0f, 1.0f});
  const std::string& texture() const;
  // Where the picture goes inside `rect` (any units): the rect itself, or with preserveAspect
  // the largest centred rect of the sprite's aspect.
  Rect FitRect(const Rect& rect) const;
};

// Kind tags (component.h).
template <>
struct ComponentKindOf<Image> {
  static constexpr ComponentKind value = ComponentKind::Image;
};

}  // namespace eng
