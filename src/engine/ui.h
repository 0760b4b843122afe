// The user interface: a screen-space canvas of 1080 x 1920 reference units, scaled to fit the
// window, drawn over the world.
//
//   auto& canvasObject = world.CreateObject("Canvas");
//   canvasObject.AddComponent<eng::Canvas>();
//   auto& panel = world.CreateObject("Panel", &canvasObject);
//   auto& rect = panel.AddComponent<eng::RectTransform>();
//   rect.anchorMin = {0, 0}; rect.anchorMax = {1, 1};      // stretch over the canvas
//   panel.AddComponent<eng::Image>().color = {0, 0, 0, 0.5f};  // a dim, raycast-target panel
//   auto& ok = world.CreateObject("Ok", &panel);
//   ok.AddComponent<eng::RectTransform>().sizeDelta = {300, 120};
//   ok.AddComponent<eng::Image>();
//   ok.AddComponent<eng::Button>().AddListener([] { ... });
//
// The widgets live in their own headers: image.h, text.h (with font_atlas.h), button.h; the
// draw list is built by ui_draws.h.
//
// Layout. Rect transforms follow the usual anchor rules: the anchors are fractions of the parent
// rect, sizeDelta is added to the anchored span, and anchoredPosition places the pivot relative
// to the anchor point. The object's transform takes part too, so the tweener's local-x/y and
// local-scale tweens move and scale widgets: its local position (x, y) adds to anchoredPosition,
// and its local scale (x, y) scales the widget and everything under it about the widget's pivot.
// Rotation is not applied. Canvas units have their origin at the bottom left, y up; the parent
// rect is that of the nearest ancestor with a rect transform, else the whole canvas.
//
// Order. Canvases are taken by sortingOrder (higher on top), each walked depth-first, so a later
// sibling and a child are above earlier ones. The hit test and the draw list (ui_draws.h) use
// the same walk, so what is drawn on top is what takes a press. A canvas marked behindWorld (the
// game screen's background picture) is drawn before the world, under every sprite, and takes no
// presses, so the world's hit areas stay reachable through it.
//
// Canvas groups hand their settings down the tree: alphas multiply, blocksRaycasts false under
// any ancestor lets presses fall through to whatever lies below (other widgets or the world),
// and interactable false anywhere above makes buttons inert (they still take the press).
//
// Press dispatch (frame step 2): the topmost raycast-target graphic under the press gets OnPress
// on every component of its object; when that object has no Button, the nearest enclosing Button
// gets it as well, so an icon inside a button presses the button.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/rect.h"

namespace eng {

class Button;
class World;

class Canvas : public ComponentOf<Canvas> {
 public:
  Canvas() { SetKind(ComponentKind::Canvas); }
  glm::vec2 referenceSize{1080.0f, 1920.0f};  // canvas units that fit the screen
  int sortingOrder = 0;                       // higher draws above and takes presses first
  bool behindWorld = false;                   // drawn under the world; never hit
};

// Where a rect transform's own space lies on the canvas: canvas = offset + scale * local.
struct UiPlacement {
  Rect layout;            // the layout rect in the object's own (unscaled) space
  glm::vec2 scale{1.0f};  // local scales of the object and its ancestors, multiplied
  glm::vec2 offset{0.0f};

  glm::vec2 ToCanvas(glm::vec2 local) const { return offset + scale * local; }
  // The layout rect as drawn, in canvas units (min and max in order even for negative scales).
  Rect DrawnRect() const;
};

class RectTransform : public ComponentOf<RectTransform> {
 public:
  RectTransform() { SetKind(ComponentKind::RectTransform); }
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // The rect in canvas units as drawn: from the parent rects up to the canvas, with the local
  // positions and scales of the object and its ancestors applied.
  Rect CanvasRect() const;
  // This rect transform placed inside its parent's placement.
  UiPlacement Place(const UiPlacement& parent) const;
};

// A widget that can receive presses. A plain Graphic draws nothing (an invisible press catcher);
// Image and Text are the drawn kinds.
class Graphic : public ComponentOf<Graphic> {
 public:
  Graphic() { SetKind(ComponentKind::Graphic); }
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
};

class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  CanvasGroup() { SetKind(ComponentKind::CanvasGroup); }
  float alpha = 1.0f;          // multiplies the alpha of everything under it
  bool interactable = true;    // false: buttons under it do not click
  bool blocksRaycasts = true;  // false: presses pass through everything under it
};

// One object met by the walk, with what the canvas and its ancestors hand down.
struct UiNode {
  const GameObject* object = nullptr;
  const Canvas* canvas = nullptr;
  const RectTransform* rectTransform = nullptr;  // none: the object has no rect to draw or hit
  UiPlacement placement;                         // the object's own (its parent's when it has no rect)
  float alpha = 1.0f;                            // enabled canvas groups' alphas, this object's included
  bool blocksRaycasts = true;
  bool interactable = true;
};

class UiSystem {
 public:
  explicit UiSystem(World& world) : world_(world) {}

  // Screen pixels per canvas unit.
  float ScaleFactor(const Canvas& canvas) const;
  glm::vec2 CanvasSize(const Canvas& canvas) const;
  glm::vec2 ScreenToCanvas(const Canvas& canvas, glm::vec2 screen) const;
  glm::vec2 CanvasToScreen(const Canvas& canvas, glm::vec2 point) const;
  // A canvas rect in screen pixels (origin top left, min the top-left corner).
  Rect CanvasToScreen(const Canvas& canvas, const Rect& rect) const;

  // Every active object under the enabled root canvases, in drawing order (bottom to top).
  void Walk(const std::function<void(const UiNode&)>& visit) const;

  // Every widget under the screen point, bottom to top.
  std::vector<Graphic*> RaycastAll(glm::vec2 screen) const;
  bool IsPointerOverUI(glm::vec2 screen) const { return !RaycastAll(screen).empty(); }
  // At the pointer's current position.
  bool IsPointerOverUI() const;
  // The button a press at the point would press: that of the topmost widget or its nearest
  // ancestor's; none when the topmost widget is not inside a button.
  Button* ButtonAt(glm::vec2 screen) const;
  // Frame step 2: the topmost widget under the press gets OnPress on its object's components.
  // True when a widget took the press (the world's hit areas then get nothing).
  bool PressAt(glm::vec2 screen);

 private:
  // The live canvases, found again only after the world's structure changed.
  const std::vector<Canvas*>& Canvases() const;

  World& world_;
  mutable std::vector<Canvas*> canvases_;
  mutable uint64_t canvasesAt_ = ~uint64_t{0};
};

// Kind tags (component.h).
template <>
struct ComponentKindOf<Graphic> {
  static constexpr ComponentKind value = ComponentKind::Graphic;
};
template <>
struct ComponentKindOf<Canvas> {
  static constexpr ComponentKind value = ComponentKind::Canvas;
};
template <>
struct ComponentKindOf<RectTransform> {
  static constexpr ComponentKind value = ComponentKind::RectTransform;
};
template <>
struct ComponentKindOf<CanvasGroup> {
  static constexpr ComponentKind value = ComponentKind::CanvasGroup;
};

}  // namespace eng
