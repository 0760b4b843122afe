/*
 * Lays out the widget tree in canvas units and finds what lies under a screen point. Walk visits
 * the root canvases from bottom to top and builds each object's UiNode from its parent's, so
 * placement, alpha and press flags flow down the tree. RaycastAll gathers hits in that order,
 * which is why ButtonAt and PressAt take the last one as the topmost. Placements are worked out
 * anew on each call; the list of canvases is kept until the world's structure version changes.
 */
#include "engine/ui.h"

#include <algorithm>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace eng {
namespace {
const Canvas* CanvasOf(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (const Canvas* c = o->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

UiPlacement WholeCanvas(const UiSystem& ui, const Canvas& canvas) {
  UiPlacement p;
  p.layout = {{0.0f, 0.0f}, ui.CanvasSize(canvas)};
  return p;
}

// The placement of the object's own space, found by walking up to the canvas.
UiPlacement PlacementOf(const GameObject& object) {
  if (const Canvas* canvas = object.GetComponent<Canvas>()) return WholeCanvas(object.world().ui(), *canvas);
  const UiPlacement parent = object.parent() ? PlacementOf(*object.parent()) : UiPlacement{};
  if (const RectTransform* rect = object.GetComponent<RectTransform>()) return rect->Place(parent);
  return parent;
}

void WalkTree(const GameObject& object, const UiNode& parent,
              const std::function<void(const UiNode&)>& visit) {
  if (!object.activeInHierarchy() || object.IsDestroyRequested()) return;
  UiNode node = parent;
  node.object = &object;
  // The copied node still holds the parent's rect transform; left there, an object without its own
  // would be drawn and hit over its parent's area. The placement stays, so children lay out
  // against the nearest rect above.
  node.rectTransform = nullptr;
  if (!object.GetComponent<Canvas>()) {
    if (const RectTransform* rect = object.GetComponent<RectTransform>(); rect && rect->enabled()) {
      node.rectTransform = rect;
      node.placement = rect->Place(parent.placement);
    }
  }
  // Alphas multiply, so 0.5 inside 0.5 gives 0.25; a flag turned false stays false for the whole
  // subtree.
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    node.alpha *= group->alpha;
    node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
    node.interactable = node.interactable && group->interactable;
  }
  visit(node);
  // Index loop: the children list is read live; the walk itself changes nothing.
  const auto& children = object.children();
  for (size_t i = 0; i < children.size(); ++i) WalkTree(*children[i], node, visit);
}

// Climbs from the object itself, passing over disabled or inactive buttons. The canvas object's
// own buttons are tried before the climb stops there.
Button* EnclosingButton(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (Button* b : o->GetComponents<Button>()) {
      if (b->IsActiveAndEnabled()) return b;
    }
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}
}  // namespace

Rect UiPlacement::DrawnRect() const {
  const glm::vec2 a = ToCanvas(layout.min);
  const glm::vec2 b = ToCanvas(layout.max);
  return {glm::min(a, b), glm::max(a, b)};
}

// Example: in a 1080 x 1920 parent at the origin, centred anchors and pivot with sizeDelta (300,
// 120) put the pivot at (540, 960) and x from 390 to 690. A local scale of 2 leaves that layout
// alone but gives offset 540 - 2 * 540 = -540, so the widget is drawn from 240 to 840.
UiPlacement RectTransform::Place(const UiPlacement& parent) const {
  const glm::vec2 parentSize = parent.layout.size();
  const glm::vec2 lo = parent.layout.min + anchorMin * parentSize;
  const glm::vec2 hi = parent.layout.min + anchorMax * parentSize;
  const glm::vec2 size = (hi - lo) + sizeDelta;
  const glm::vec2 anchorPoint = lo + (hi - lo) * pivot;
  const glm::vec3 local = transform().localPosition();
  const glm::vec2 pivotPoint = anchorPoint + anchoredPosition + glm::vec2(local.x, local.y);
  const glm::vec3 localScale = transform().localScale();
  const glm::vec2 s(localScale.x, localScale.y);

  UiPlacement placed;
  placed.layout.min = pivotPoint - pivot * size;
  placed.layout.max = placed.layout.min + size;
  // Own space to the parent's: x -> pivotPoint + s (x - pivotPoint); then the parent's to canvas.
  placed.scale = parent.scale * s;
  placed.offset = parent.offset + parent.scale * (pivotPoint - s * pivotPoint);
  return placed;
}

Rect RectTransform::CanvasRect() const {
  return PlacementOf(gameObject()).DrawnRect();
}

float UiSystem::ScaleFactor(const Canvas& canvas) const {
  const Camera& cam = world_.camera();
  const float sx = static_cast<float>(cam.screenWidth) / canvas.referenceSize.x;
  const float sy = static_cast<float>(cam.screenHeight) / canvas.referenceSize.y;
  // The smaller ratio lets the whole reference area fit: a 540 x 1920 screen with the default
  // reference gives min(0.5, 1) = 0.5, hence a canvas of 1080 x 3840 units.
  const float s = std::min(sx, sy);
  // A zero or broken reference size would divide by zero; treat it as one pixel per unit.
  return s > 1e-6f && s < 1e6f ? s : 1.0f;
}

glm::vec2 UiSystem::CanvasSize(const Canvas& canvas) const {
  const Camera& cam = world_.camera();
  return glm::vec2(static_cast<float>(cam.screenWidth), static_cast<float>(cam.screenHeight)) /
         ScaleFactor(canvas);
}

glm::vec2 UiSystem::ScreenToCanvas(const Canvas& canvas, glm::vec2 screen) const {
  const float s = ScaleFactor(canvas);
  return {screen.x / s, (static_cast<float>(world_.camera().screenHeight) - screen.y) / s};
}

glm::vec2 UiSystem::CanvasToScreen(const Canvas& canvas, glm::vec2 point) const {
  const float s = ScaleFactor(canvas);
  return {point.x * s, static_cast<float>(world_.camera().screenHeight) - point.y * s};
}

Rect UiSystem::CanvasToScreen(const Canvas& canvas, const Rect& rect) const {
  // Flipping y swaps top and bottom, so the canvas rect's top edge has to supply the screen rect's
  // min.
  const glm::vec2 topLeft = CanvasToScreen(canvas, {rect.min.x, rect.max.y});
  const glm::vec2 bottomRight = CanvasToScreen(canvas, {rect.max.x, rect.min.y});
  return {topLeft, bottomRight};
}

const std::vector<Canvas*>& UiSystem::Canvases() const {
  if (canvasesAt_ != world_.structureVersion()) {
    canvases_ = world_.FindObjectsOfType<Canvas>();
    canvasesAt_ = world_.structureVersion();
  }
  return canvases_;
}

void UiSystem::Walk(const std::function<void(const UiNode&)>& visit) const {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : Canvases()) {
    // A canvas inside another is walked as part of the outer one.
    const GameObject* parent = canvas->gameObject().parent();
    // CanvasOf also finds disabled canvases, so a canvas inside a disabled one is no root and
    // stays unvisited with it.
    if (canvas->enabled() && (!parent || !CanvasOf(*parent))) canvases.push_back(canvas);
  }
  // Stable, so canvases of equal order keep the order they were found in. Behind-world ones lead
  // whatever their sortingOrder; BuildUiDraws relies on that when counting them.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->behindWorld != b->behindWorld) return a->behindWorld;
    return a->sortingOrder < b->sortingOrder;
  });
  for (const Canvas* canvas : canvases) {
    UiNode root;
    root.canvas = canvas;
    root.placement = WholeCanvas(*this, *canvas);
    WalkTree(canvas->gameObject(), root, visit);
  }
}

std::vector<Graphic*> UiSystem::RaycastAll(glm::vec2 screen) const {
  std::vector<Graphic*> hits;
  Walk([&](const UiNode& node) {
    if (!node.rectTransform || !node.blocksRaycasts || node.canvas->behindWorld) return;
    Graphic* g = node.object->GetComponent<Graphic>();
    if (!g || !g->enabled() || !g->raycastTarget) return;
    // Tests the whole rect, whatever the graphic's colour or an image's fitted area, so
    // transparent parts take presses too.
    if (node.placement.DrawnRect().Contains(ScreenToCanvas(*node.canvas, screen))) hits.push_back(g);
  });
  return hits;
}

bool UiSystem::IsPointerOverUI() const {
  return IsPointerOverUI(world_.input().pointerPosition());
}

Button* UiSystem::ButtonAt(glm::vec2 screen) const {
  std::vector<Graphic*> hits = RaycastAll(screen);
  return hits.empty() ? nullptr : EnclosingButton(hits.back()->gameObject());
}

bool UiSystem::PressAt(glm::vec2 screen) {
  std::vector<Graphic*> hits = RaycastAll(screen);
  if (hits.empty()) return false;
  GameObject& top = hits.back()->gameObject();
  const ObjectId id = top.id();
  // Resolve the button first: a press hook may change the tree.
  Button* button = EnclosingButton(top);
  const ComponentId buttonId = button ? button->id() : ComponentId{};
  // Noted before the hooks run: a button on the top object is served by the loop below and must
  // not get the press twice.
  const bool buttonOnTop = button && &button->gameObject() == &top;
  for (size_t i = 0; i < top.components().size(); ++i) {
    if (!world_.ResolveObject(id)) break;
    Component& c = *top.components()[i];
    if (c.IsActiveAndEnabled()) world_.DeliverPress(c);
  }
  if (button && !buttonOnTop) {
    // Looked up again by id, since the hooks above may have destroyed or disabled it; the press
    // still counts as taken.
    Component* c = world_.ResolveComponent(buttonId);
    if (c && c->IsActiveAndEnabled()) world_.DeliverPress(*c);
  }
  return true;
}

}  // namespace eng
