/*
 * Turns the level's geometry into a camera scale and centre. Measuring carries part outlines,
 * their reflections and the finished picture into the pose the level had when it was handed over,
 * and gathers them in one box. That box and the screen area left free by the active controls give
 * a target scale, which Place applies to the camera. FrameLevel jumps there at once, while Update
 * eases there over several frames and takes new measurements only when AtRest holds.
 */
#include "level/level_framing.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/hit_area.h"
#include "engine/sprite.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "fold/fold_group.h"
#include "fold/game_controller.h"
#include "fold/part.h"
#include "fold/rotation_axis.h"
#include "level/game_manager.h"

namespace {

constexpr float kSettledRatio = 1e-3f;  // closer than this to its target the camera is there

struct Line {
  glm::vec2 point{0.0f};
  glm::vec2 direction{1.0f, 0.0f};  // unit
};

// Keeps the offset's share along the line and flips the rest, which is right only for a unit
// direction. With the line through (1, 0) along (0, 1), the point (3, 2) has offset (2, 2) and
// share (0, 2), so it lands on (-1, 2).
glm::vec2 Reflect(glm::vec2 p, const Line& line) {
  const glm::vec2 d = p - line.point;
  const glm::vec2 along = line.direction * glm::dot(d, line.direction);
  return line.point + 2.0f * along - d;
}

// The renderer's first two positions go straight through `toPlaced`, so they are taken as world
// space. Returns false, with `line` untouched, when there is no axis, no renderer, fewer than two
// positions, or two that coincide and would make the division below fail.
bool LineOf(const FoldGroup& group, const glm::mat4& toPlaced, Line& line) {
  const RotationAxis* axis = group.rAxis.get();
  const auto* renderer = axis ? axis->gameObject().GetComponent<eng::LineRenderer>() : nullptr;
  if (!renderer || renderer->positions.size() < 2) return false;
  const glm::vec2 a(toPlaced * glm::vec4(renderer->positions[0], 1.0f));
  const glm::vec2 d = glm::vec2(toPlaced * glm::vec4(renderer->positions[1], 1.0f)) - a;
  const float length = glm::length(d);
  if (length < 1e-6f) return false;
  line = {a, d / length};
  return true;
}

// The outline of a part where it lies now, carried from the level's present place to `placed`.
std::vector<glm::vec2> OutlineOf(const Part& part, const glm::mat4& toPlaced) {
  std::vector<glm::vec2> outline;
  const auto* area = part.gameObject().GetComponent<eng::PolygonHitArea>();
  if (!area) return outline;
  const glm::mat4 m = toPlaced * area->transform().WorldMatrix();
  for (const glm::vec2& p : area->points) outline.emplace_back(m * glm::vec4(p, 0.0f, 1.0f));
  return outline;
}

// Everything is measured in the pose `placed`, whatever has moved the level since. If it was
// placed at x = 0 and now lies at x = 3, a corner seen at x = 5 counts as x = 2. `finished` leaves
// the paper out even when the level is not passed yet; without a controller only the picture
// counts.
LevelReach Measure(const eng::GameObject& level, const glm::mat4& placed, bool finished = false) {
  LevelReach reach;
  // World space as it is now -> where the level lay when it was built.
  const glm::mat4 toPlaced = placed * glm::inverse(level.transform().WorldMatrix());
  const GameController* controller = level.GetComponentInChildren<GameController>(true);
  if (controller && !controller->IsPassed() && !finished) {
    for (const eng::Ref<Part>& ref : controller->partList) {
      if (const Part* part = ref.get()) {
        for (const glm::vec2& p : OutlineOf(*part, toPlaced)) reach.Add(p);
      }
    }
    // The next fold: each group that can be folded now, its parts reflected over its line.
    for (const eng::Ref<FoldGroup>& g : controller->foldGroups) {
      const FoldGroup* group = g.get();
      Line line;
      // Only status 0 counts as foldable now. A group without a usable line adds nothing here,
      // though its parts were already added where they lie.
      if (!group || group->GetStatus() != 0 || !LineOf(*group, toPlaced, line)) continue;
      for (const eng::Ref<Part>& ref : group->foldParts) {
        if (const Part* part = ref.get()) {
          for (const glm::vec2& p : OutlineOf(*part, toPlaced)) reach.Add(Reflect(p, line));
        }
      }
    }
  }
  // The picture copy, settled where the end-of-level sequence lands it.
  const eng::GameObject* image = level.FindChild(GameManager::IMAGE_OBJECT_NAME);
  const auto* picture = image ? image->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (picture && picture->sprite) {
    // The growth is added to the scale, not multiplied: a copy at 0.5 is measured at 0.6. Vertices
    // are set around FINISH_POSITION, so neither the image's present position nor `placed` has a
    // part in this.
    const glm::vec2 scale =
        glm::vec2(image->transform().lossyScale()) + glm::vec2(LevelFraming::FINISH_REST_GROWTH);
    for (const glm::vec2& v : picture->sprite->vertices) reach.Add(LevelFraming::FINISH_POSITION + scale * v);
  }
  return reach;
}

const GameController* ControllerOf(const eng::GameObject* level) {
  return level ? level->GetComponentInChildren<GameController>(true) : nullptr;
}

}  // namespace

// The first point replaces both corners. Merging it with their zero defaults would pull the world
// origin into each box.
void LevelReach::Add(glm::vec2 p) {
  if (empty) {
    min = max = p;
    empty = false;
  } else {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
}

// Passing the level's present matrix cancels the move inside Measure, so the result is in world
// space as the level lies now.
LevelReach MeasureLevelReach(const eng::GameObject& level) {
  return Measure(level, level.transform().WorldMatrix());
}

LevelReach MeasureFinishedReach(const eng::GameObject& level) {
  return Measure(level, level.transform().WorldMatrix(), true);
}

// Each side asks for its distance from the anchor divided by half the free size, and the largest
// demand wins. With 1000 by 1000 free pixels, anchor (0, 0.5) and a reach from (-3, -1.5) to (2,
// 4), the top needs 3.5 / 500 = 0.007 and decides. The lower bounds of one pixel and 1e-6 keep the
// scale finite and positive.
float LevelFraming::UnitsPerPixelFor(const LevelReach& reach, const eng::Rect& free, glm::vec2 anchor) {
  const glm::vec2 half = glm::max(free.size() * 0.5f, glm::vec2(1.0f));
  // Screen y grows downwards, world y upwards.
  return std::max({(anchor.x - reach.min.x) / half.x, (reach.max.x - anchor.x) / half.x,
                   (reach.max.y - anchor.y) / half.y, (anchor.y - reach.min.y) / half.y, 1e-6f});
}

// Shifts the camera against the free area's offset from the screen centre. On a 1000 by 2000
// screen with the free centre at (500, 900), 0.01 units per pixel and anchor (0, 0.5), the camera
// goes to (0, -0.5), and the anchor shows 100 pixels above the middle.
glm::vec2 LevelFraming::CameraCenterFor(const eng::Rect& free, float units, glm::ivec2 screen,
                                        glm::vec2 anchor) {
  const glm::vec2 centre = free.center();
  const glm::vec2 screenCentre = 0.5f * glm::vec2(screen);
  return {anchor.x - (centre.x - screenCentre.x) * units, anchor.y + (centre.y - screenCentre.y) * units};
}

glm::vec2 LevelFraming::AnchorFor(const LevelReach& reach, bool finished) {
  return finished && !reach.empty ? 0.5f * (reach.min + reach.max) : FINISH_POSITION;
}

// Sets the reach and `_finished` together, since the anchor and the free area depend on both.
// `_target` is stale afterwards until the caller computes it again.
void LevelFraming::Remeasure() {
  const eng::GameObject* level = _level.get();
  const GameController* controller = ControllerOf(level);
  _finished = controller && controller->IsPassed();
  _reach = level ? Measure(*level, _levelToWorld) : LevelReach{};
}

// Every reference the class holds is passed on here; a new reference field needs its own line.
void LevelFraming::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(canvas);
  visitor.Visit(_level);
  for (auto& ref : topControls) visitor.Visit(ref);
  for (auto& ref : bottomControls) visitor.Visit(ref);
  for (auto& ref : bottomButtons) visitor.Visit(ref);
}

void LevelFraming::FrameLevel(const eng::GameObject* level) {
  _level = const_cast<eng::GameObject*>(level);
  // Taken before Remeasure, which measures in this pose.
  _levelToWorld = level ? level->transform().WorldMatrix() : glm::mat4(1.0f);
  Remeasure();
  // Starting from the present state keeps the first Update from seeing a change that FrameLevel
  // has already framed.
  _wasPassed = _finished;
  _wasAtRest = true;
  const eng::Camera& camera = world().camera();
  _framedSize = {camera.screenWidth, camera.screenHeight};
  // Has to be set before Place, which compares the scale it is given with `_target` to decide
  // whether the camera is settled.
  _target = TargetUnitsPerPixel(FreeScreenRect());
  Place(_target, AnchorFor(_reach, _finished));
}

// At rest means that the controller and each part in its list allow a coroutine. Empty references
// are skipped, and without a controller nothing can be moving.
bool LevelFraming::AtRest() const {
  const GameController* controller = ControllerOf(_level.get());
  if (!controller) return true;
  if (!controller->IsCoroutineAllow()) return false;
  for (const eng::Ref<Part>& ref : controller->partList) {
    const Part* part = ref.get();
    if (part && !part->IsCoroutineAllow()) return false;
  }
  return true;
}

void LevelFraming::Update() {
  eng::Camera& camera = world().camera();
  const eng::GameObject* level = _level.get();
  if (camera.screenWidth != _framedSize.x || camera.screenHeight != _framedSize.y) {
    // A new screen: framed at once, as for a new level.
    _framedSize = {camera.screenWidth, camera.screenHeight};
    // While parts turn the old reach stays in use, but the target is still computed again for the
    // new free area. The early return leaves `_wasAtRest` and `_wasPassed` alone, so a fold that
    // ends in this very frame is noticed in the next one.
    if (level && AtRest()) Remeasure();
    _target = TargetUnitsPerPixel(FreeScreenRect());
    Place(_target, AnchorFor(_reach, _finished));
    world().NoteStateChange();  // the camera moved: what reads it runs once more
    return;
  }
  const bool atRest = AtRest();
  const GameController* controller = ControllerOf(level);
  const bool passed = controller && controller->IsPassed();
  // A win during a turn is not lost: `_wasAtRest` is then false, so the first frame at rest
  // measures anyway.
  if (level && atRest && (!_wasAtRest || passed != _wasPassed)) {
    // The paper came to rest, or the level was won: a new reach to ease to.
    Remeasure();
    _target = TargetUnitsPerPixel(FreeScreenRect());
    _settled = false;
  }
  _wasAtRest = atRest;
  _wasPassed = passed;
  if (_settled || !atRest) return;
  const float now = camera.UnitsPerPixel();
  const glm::vec2 anchor = AnchorFor(_reach, _finished);
  // `_target` is world units per pixel, so the anchor counts as arrived within a thousandth of a
  // pixel. Easing only ever covers a share of the way, so this last step sets the exact values
  // that Place needs to report the camera settled.
  if (std::abs(now - _target) <= kSettledRatio * _target &&
      glm::length(anchor - _anchor) <= kSettledRatio * _target) {
    Place(_target, anchor);
    return;
  }
  // From 0.020 towards 0.010 the scale goes to 0.0175, then 0.015625. The step is per frame, not
  // per second.
  Place(now + (_target - now) * EASE_PER_FRAME, _anchor + (anchor - _anchor) * EASE_PER_FRAME);
  _settled = false;
  world().NoteStateChange();  // the next frame eases on
}

// Without a canvas no control is considered, and the margin is scaled by how a 1080 by 1920 layout
// would fit the screen. Inactive controls take no room.
eng::Rect LevelFraming::FreeScreenRect(bool finished) const {
  const eng::Camera& camera = world().camera();
  const glm::vec2 screen(static_cast<float>(std::max(camera.screenWidth, 1)),
                         static_cast<float>(std::max(camera.screenHeight, 1)));
  const eng::UiSystem& ui = world().ui();
  const eng::Canvas* hud = canvas.get();
  const float scale = hud ? ui.ScaleFactor(*hud) : std::min(screen.x / 1080.0f, screen.y / 1920.0f);
  float top = 0.0f;
  float bottom = screen.y;
  if (hud) {
    for (const auto& ref : topControls) {
      const eng::RectTransform* rect = ref.get();
      if (rect && rect->gameObject().activeInHierarchy())
        top = std::max(top, ui.CanvasToScreen(*hud, rect->CanvasRect()).max.y);
    }
    auto above = [&](const std::vector<eng::Ref<eng::RectTransform>>& controls) {
      for (const auto& ref : controls) {
        const eng::RectTransform* rect = ref.get();
        if (rect && rect->gameObject().activeInHierarchy()) {
          bottom = std::min(bottom, ui.CanvasToScreen(*hud, rect->CanvasRect()).min.y);
        }
      }
    };
    above(bottomControls);
    if (!finished) above(bottomButtons);  // the finished picture may pass over them
  }
  const float inset = margin * scale;
  // On a 1080 by 1920 screen at scale 1 with margin 40, top controls ending at 200 and bottom ones
  // starting at 1700 leave (40, 240) to (1040, 1660).
  eng::Rect free{{inset, top + inset}, {screen.x - inset, bottom - inset}};
  // A screen too short for the controls (a landscape window): the paper may pass under them
  // rather than shrink to nothing.
  if (free.size().x < 0.25f * screen.x || free.size().y < 0.25f * screen.y)
    free = {{inset, inset}, screen - inset};
  return free;
}

float LevelFraming::TargetUnitsPerPixel(const eng::Rect& free) const {
  // A fresh camera gives the default scale for an empty reach; the world's own camera no longer
  // has it once Place has set another.
  eng::Camera authored;
  authored.screenWidth = world().camera().screenWidth;
  authored.screenHeight = world().camera().screenHeight;
  if (_reach.empty) return authored.UnitsPerPixel();
  return UnitsPerPixelFor(_reach, free, AnchorFor(_reach, _finished));
}

// The free area is read anew on each call, so a control shown or hidden since the last one shifts
// the centre. The comparison for `_settled` is exact: only a call with the target scale and final
// anchor themselves ends the easing.
void LevelFraming::Place(float units, glm::vec2 anchor) {
  eng::Camera& camera = world().camera();
  const eng::Rect free = FreeScreenRect();
  camera.SetUnitsPerPixel(units);
  camera.center = CameraCenterFor(free, units, {camera.screenWidth, camera.screenHeight}, anchor);
  _anchor = anchor;
  _settled = units == _target && anchor == AnchorFor(_reach, _finished);
}
