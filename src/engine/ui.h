// The user interface: a screen-space canvas of 1080 x 1920 reference units, scaled to fit the
// window, drawn over the world.
//
//   auto& canvasObject = world.CreateObject("Canvas");
//   canvasObject.AddComponent<eng::Canvas>();
//   auto& panel = world.CreateObject("Panel", &canvasObject);
//   auto& rect = panel.AddComponent<eng::RectTransform>();
//   rect.anchorMin = {0, 0}; rect.anchorMax = {1, 1};      // stretch over the canvas
//   panel.AddComponent<eng::Graphic>();                    // a raycast target
//
// Rect transforms follow the usual anchor rules: the anchors are fractions of the parent rect,
// sizeDelta is added to the anchored span, and anchoredPosition places the pivot relative to the
// anchor point. Canvas units have their origin at the bottom left, y up.
// The hit test finds every active raycast-target graphic whose rect holds a screen point, unless a
// canvas group above it does not block presses; widgets later in the tree are on top.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"

namespace eng {

class World;

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
};

class Canvas : public ComponentOf<Canvas> {
 public:
  glm::vec2 referenceSize{1080.0f, 1920.0f};
  int sortingOrder = 0;
};

class RectTransform : public ComponentOf<RectTransform> {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // The rect in canvas units, from the parent rects up to the canvas.
  Rect CanvasRect() const;
};

// A drawable widget that can receive presses.
class Graphic : public ComponentOf<Graphic> {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
};

class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class UiSystem {
 public:
  explicit UiSystem(World& world) : world_(world) {}

  // Canvas units per screen pixel's inverse: screen pixels per canvas unit.
  float ScaleFactor(const Canvas& canvas) const;
  glm::vec2 CanvasSize(const Canvas& canvas) const;
  glm::vec2 ScreenToCanvas(const Canvas& canvas, glm::vec2 screen) const;
  glm::vec2 CanvasToScreen(const Canvas& canvas, glm::vec2 point) const;

  // Every widget under the screen point, bottom to top.
  std::vector<Graphic*> RaycastAll(glm::vec2 screen) const;
  bool IsPointerOverUI(glm::vec2 screen) const { return !RaycastAll(screen).empty(); }
  // Frame step 2: the topmost widget under the press gets OnPress on its object's components.
  // True when a widget took the press (the world's hit areas then get nothing).
  bool PressAt(glm::vec2 screen);

 private:
  World& world_;
};

}  // namespace eng
