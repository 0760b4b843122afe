#include "engine/ui.h"

#include <algorithm>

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

bool BlocksPresses(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    const CanvasGroup* g = o->GetComponent<CanvasGroup>();
    if (g && g->enabled() && !g->blocksRaycasts) return false;
  }
  return true;
}

void Collect(const UiSystem& ui, const GameObject& object, glm::vec2 point, std::vector<Graphic*>& hits) {
  if (!object.activeInHierarchy() || object.isDestroyRequested()) return;
  Graphic* g = object.GetComponent<Graphic>();
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (g && rect && g->enabled() && g->raycastTarget && rect->CanvasRect().Contains(point) && BlocksPresses(object)) {
    hits.push_back(g);
  }
  (void)ui;
  for (const GameObject* child : object.children()) Collect(ui, *child, point, hits);
}
}  // namespace

Rect RectTransform::CanvasRect() const {
  Rect parentRect;
  const GameObject* parentObject = gameObject().parent();
  const RectTransform* parentRectTransform = parentObject ? parentObject->GetComponent<RectTransform>() : nullptr;
  if (parentRectTransform) {
    parentRect = parentRectTransform->CanvasRect();
  } else if (const Canvas* canvas = CanvasOf(gameObject())) {
    parentRect = {{0.0f, 0.0f}, world().ui().CanvasSize(*canvas)};
  }
  const glm::vec2 parentSize = parentRect.size();
  const glm::vec2 lo = parentRect.min + anchorMin * parentSize;
  const glm::vec2 hi = parentRect.min + anchorMax * parentSize;
  const glm::vec2 size = (hi - lo) + sizeDelta;
  const glm::vec2 anchorPoint = lo + (hi - lo) * pivot;
  const glm::vec2 pivotPoint = anchorPoint + anchoredPosition;
  Rect r;
  r.min = pivotPoint - pivot * size;
  r.max = r.min + size;
  return r;
}

float UiSystem::ScaleFactor(const Canvas& canvas) const {
  const Camera& cam = world_.camera();
  const float sx = static_cast<float>(cam.screenWidth) / canvas.referenceSize.x;
  const float sy = static_cast<float>(cam.screenHeight) / canvas.referenceSize.y;
  return std::max(1e-6f, std::min(sx, sy));
}

glm::vec2 UiSystem::CanvasSize(const Canvas& canvas) const {
  const Camera& cam = world_.camera();
  return glm::vec2(static_cast<float>(cam.screenWidth), static_cast<float>(cam.screenHeight)) / ScaleFactor(canvas);
}

glm::vec2 UiSystem::ScreenToCanvas(const Canvas& canvas, glm::vec2 screen) const {
  const float s = ScaleFactor(canvas);
  return {screen.x / s, (static_cast<float>(world_.camera().screenHeight) - screen.y) / s};
}

glm::vec2 UiSystem::CanvasToScreen(const Canvas& canvas, glm::vec2 point) const {
  const float s = ScaleFactor(canvas);
  return {point.x * s, static_cast<float>(world_.camera().screenHeight) - point.y * s};
}

std::vector<Graphic*> UiSystem::RaycastAll(glm::vec2 screen) const {
  std::vector<Canvas*> canvases = world_.FindObjectsOfType<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Graphic*> hits;
  for (const Canvas* canvas : canvases) {
    if (!canvas->enabled()) continue;
    Collect(*this, canvas->gameObject(), ScreenToCanvas(*canvas, screen), hits);
  }
  return hits;
}

bool UiSystem::PressAt(glm::vec2 screen) {
  std::vector<Graphic*> hits = RaycastAll(screen);
  if (hits.empty()) return false;
  GameObject& top = hits.back()->gameObject();
  const ObjectId id = top.id();
  for (size_t i = 0; i < top.components().size(); ++i) {
    if (!world_.ResolveObject(id.index, id.generation)) break;
    Component& c = *top.components()[i];
    if (c.isActiveAndEnabled()) world_.DeliverPress(c);
  }
  return true;
}

}  // namespace eng
