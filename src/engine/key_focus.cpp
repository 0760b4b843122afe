/*
 * Turns keys into pointer presses by hit-testing the screen for what a press would reach. Buttons
 * and polygon areas become Target records in reading order; Step looks focused_ up in that list,
 * lets Move or Cycle change it, then copies the result into ring_ and lastCentre_. The list is
 * dropped at the end of the call, so the focus carries over to the next frame as an object id,
 * while lastCentre_ remembers where to look if that object goes.
 */
#include "engine/key_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/hit_area.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace eng {
namespace {

const Canvas* CanvasAbove(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (const auto* canvas = o->GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

// Rows a few pixels apart read as one row.
bool ReadsBefore(const KeyFocus::Target& a, const KeyFocus::Target& b) {
  // Centres fall into bands of 24 pixels: y 100 and 107 both round to band 4, while 109 gives 5.
  // Comparing band numbers keeps the order consistent for the sort; a plain "less than 24 apart"
  // test would not, since closeness does not carry over from one pair to the next.
  const float ay = std::round(a.rect.center().y / 24.0f), by = std::round(b.rect.center().y / 24.0f);
  if (ay != by) return ay < by;
  return a.rect.center().x < b.rect.center().x;
}

// The uncovered points of a hit area on a grid over its bounds, averaged towards its middle:
// the one nearest the middle of them all.
bool ExposedPoint(const World& world, const PolygonHitArea& area, glm::vec2& screenOut, Rect& rectOut) {
  const Camera& camera = world.camera();
  const Bounds bounds = area.WorldBounds();
  constexpr int kGrid = 9;
  std::vector<glm::vec2> exposed;
  // Starts inside out so that the first point sets both corners. It grows before the cover test
  // below, so the ring also frames the covered parts of the area.
  Rect extent{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (int i = 0; i < kGrid; ++i) {
    for (int j = 0; j < kGrid; ++j) {
      const glm::vec2 w{
          bounds.min.x + (bounds.max.x - bounds.min.x) * (static_cast<float>(i) + 0.5f) / kGrid,
          bounds.min.y + (bounds.max.y - bounds.min.y) * (static_cast<float>(j) + 0.5f) / kGrid};
      if (!area.ContainsWorldPoint(w)) continue;
      const glm::vec2 s = camera.WorldToScreen(w);
      extent.min = glm::min(extent.min, s);
      extent.max = glm::max(extent.max, s);
      if (world.ui().IsPointerOverUI(s) || world.HitAreaAt(s) != &area) continue;
      exposed.push_back(s);
    }
  }
  if (exposed.empty()) return false;
  glm::vec2 mean{0.0f};
  for (const glm::vec2& p : exposed) mean += p;
  mean /= static_cast<float>(exposed.size());
  // The mean itself may fall in a gap or under something covering the area, so a sample already
  // known to be reachable is returned instead.
  screenOut = *std::min_element(exposed.begin(), exposed.end(), [&](glm::vec2 a, glm::vec2 b) {
    return glm::dot(a - mean, a - mean) < glm::dot(b - mean, b - mean);
  });
  rectOut = extent;
  return true;
}

}  // namespace

namespace {
bool ButtonTarget(const World& world, Button& button, KeyFocus::Target& out) {
  if (!button.enabled() || !button.IsInteractable() || !button.gameObject().activeInHierarchy()) return false;
  const auto* rect = button.gameObject().GetComponent<RectTransform>();
  const Canvas* canvas = CanvasAbove(button.gameObject());
  if (!rect || !canvas || canvas->behindWorld) return false;
  const Rect screen = world.ui().CanvasToScreen(*canvas, rect->CanvasRect());
  // Reachable: a press at its centre lands on it (no popup or backdrop over it).
  if (world.ui().ButtonAt(screen.center()) != &button) return false;
  out = {button.gameObject().id(), screen, screen.center(), true};
  return true;
}

bool AreaTarget(const World& world, PolygonHitArea& area, KeyFocus::Target& out) {
  if (!area.enabled() || !area.gameObject().activeInHierarchy()) return false;
  // Targets reuses one Target for all its objects; without this reset an area would inherit
  // isButton from the button before it, and Cycle would stop on it.
  out = {};
  out.object = area.gameObject().id();
  return ExposedPoint(world, area, out.pressAt, out.rect);
}
}  // namespace

std::vector<KeyFocus::Target> KeyFocus::ButtonTargets(const World& world) const {
  std::vector<Target> targets;
  Target t;
  for (Button* button : world.FindObjectsOfType<Button>()) {
    if (ButtonTarget(world, *button, t)) targets.push_back(t);
  }
  std::stable_sort(targets.begin(), targets.end(), ReadsBefore);
  return targets;
}

std::vector<KeyFocus::Target> KeyFocus::Targets(const World& world) const {
  std::vector<Target> targets;
  Target t;
  for (Button* button : world.FindObjectsOfType<Button>()) {
    if (ButtonTarget(world, *button, t)) targets.push_back(t);
  }
  for (PolygonHitArea* area : world.FindObjectsOfType<PolygonHitArea>()) {
    if (AreaTarget(world, *area, t)) targets.push_back(t);
  }
  std::stable_sort(targets.begin(), targets.end(), ReadsBefore);
  return targets;
}

bool KeyFocus::FocusedTarget(const World& world, Target& out) const {
  GameObject* object = world.ResolveObject(focused_);
  if (!object) return false;
  if (Button* button = object->GetComponent<Button>(); button && ButtonTarget(world, *button, out))
    return true;
  if (auto* area = object->GetComponent<PolygonHitArea>(); area && AreaTarget(world, *area, out)) return true;
  return false;
}

const KeyFocus::Target* KeyFocus::Find(const std::vector<Target>& targets) const {
  for (const Target& t : targets) {
    if (t.object == focused_) return &t;
  }
  return nullptr;
}

// Expects direction to be a unit vector, or zero when Step only wants a lost focus replaced. With
// no target ahead the focus stays put.
void KeyFocus::Move(const std::vector<Target>& targets, glm::vec2 direction) {
  const Target* from = Find(targets);
  if (!from) {
    // Nothing focused (or it went away): the nearest to where the focus was, or the first.
    const Target* best = nullptr;
    float bestDistance = 0.0f;
    for (const Target& t : targets) {
      const float d = glm::distance(t.rect.center(), lastCentre_);
      // While the ring is hidden the distance is ignored and the first target in the list is kept.
      if (!best || (visible_ && d < bestDistance)) {
        best = &t;
        bestDistance = d;
      }
    }
    if (best) focused_ = best->object;
    return;
  }
  const glm::vec2 origin = from->pressAt;
  const Target* best = nullptr;
  float bestScore = 0.0f;
  for (const Target& t : targets) {
    if (t.object == from->object) continue;
    const glm::vec2 d = t.pressAt - origin;
    const float along = glm::dot(d, direction);
    if (along <= 1.0f) continue;
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // For a move right, a target 100 ahead and level scores 100, while one 60 ahead and 30 off
    // scores 60 + 2 * 30 = 120, so the farther but straighter one wins.
    const float score = along + 2.0f * across;  // straight ahead before off to the side
    if (!best || score < bestScore) {
      best = &t;
      bestScore = score;
    }
  }
  if (best) focused_ = best->object;
}

void KeyFocus::Cycle(const std::vector<Target>& targets, int step) {
  std::vector<const Target*> buttons;
  for (const Target& t : targets) {
    if (t.isButton) buttons.push_back(&t);
  }
  if (buttons.empty()) return;
  int at = -1;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i]->object == focused_) at = static_cast<int>(i);
  }
  const int n = static_cast<int>(buttons.size());
  // With no button focused, a forward step starts at the first and a backward one at the last. C++
  // % keeps the sign, so n is added back: with n = 3, stepping back from 0 gives (-1 + 3) % 3 = 2.
  const int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
  focused_ = buttons[static_cast<size_t>(next)]->object;
}

void KeyFocus::Step(World& world) {
  Input& input = world.input();
  if (input.pointerWentDown()) visible_ = false;  // a finger or the mouse took over
  const bool arrow = input.GetKeyDown(Key::Left) || input.GetKeyDown(Key::Right) ||
                     input.GetKeyDown(Key::Up) || input.GetKeyDown(Key::Down);
  const bool tab = input.GetKeyDown(Key::Tab) || input.GetKeyDown(Key::TabBack);
  const bool enter = input.GetKeyDown(Key::Enter);
  const bool escape = input.GetKeyDown(Key::Escape);
  if (!arrow && !tab && !enter && !escape) {
    if (visible_) {
      // The ring follows its target as it moves; when the target goes (a popup closed, the
      // level moved on) the focus goes to what is nearest, so a key player is never lost.
      Target focused;
      // Checking just the focused object avoids sampling every area's grid on each idle frame; the
      // full list is built only once the target is lost.
      if (FocusedTarget(world, focused)) {
        ring_ = focused.rect;
        lastCentre_ = focused.rect.center();
        return;
      }
      const std::vector<Target> targets = Targets(world);
      Move(targets, {0.0f, 0.0f});
      const Target* t = Find(targets);
      if (t) {
        ring_ = t->rect;
        lastCentre_ = t->rect.center();
      }
      visible_ = t != nullptr;
    }
    return;
  }
  std::vector<Target> targets = Targets(world);
  // Escape works with the ring hidden, leaves the focus alone and wins over other keys of the same
  // frame.
  if (escape) {
    const Target* dismiss = nullptr;
    for (const Target& t : targets) {
      const GameObject* o = world.ResolveObject(t.object);
      if (t.isButton && o &&
          std::find(dismissNames.begin(), dismissNames.end(), o->name()) != dismissNames.end()) {
        dismiss = &t;  // the last in reading order of those on top
      }
    }
    if (dismiss) {
      input.PointerDown(dismiss->pressAt);
      input.PointerUp(dismiss->pressAt);
    } else if (onEscape) {
      onEscape();
    }
    return;
  }
  if (!Find(targets) || !visible_) {
    // The first key shows the focus (on what it was on, or the nearest, or the first) and
    // moves or presses nothing: the player sees where they are before acting.
    if (!Find(targets)) Move(targets, {0.0f, 0.0f});
    const Target* t = Find(targets);
    visible_ = t != nullptr;
    if (t) {
      ring_ = t->rect;
      lastCentre_ = t->rect.center();
    }
    return;
  }
  // Keys of one frame apply in turn to the same list, each starting from the focus the last one
  // left, so an Enter below presses the new target.
  if (input.GetKeyDown(Key::Left)) Move(targets, {-1.0f, 0.0f});
  if (input.GetKeyDown(Key::Right)) Move(targets, {1.0f, 0.0f});
  if (input.GetKeyDown(Key::Up)) Move(targets, {0.0f, -1.0f});
  if (input.GetKeyDown(Key::Down)) Move(targets, {0.0f, 1.0f});
  if (input.GetKeyDown(Key::Tab)) Cycle(targets, 1);
  if (input.GetKeyDown(Key::TabBack)) Cycle(targets, -1);
  const Target* t = Find(targets);
  if (!t) return;
  ring_ = t->rect;
  lastCentre_ = t->rect.center();
  if (enter) {
    // Step tested pointerWentDown at its start, so this press does not hide the ring, provided
    // EndFrame clears the edge before the next Step.
    input.PointerDown(t->pressAt);
    input.PointerUp(t->pressAt);
  }
}

}  // namespace eng
