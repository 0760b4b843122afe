#include "level/level_framing.h"

#include <algorithm>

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

struct Line {
  glm::vec2 point{0.0f};
  glm::vec2 direction{1.0f, 0.0f};  // unit
};

glm::vec2 Reflect(glm::vec2 p, const Line& line) {
  const glm::vec2 d = p - line.point;
  const glm::vec2 along = line.direction * glm::dot(d, line.direction);
  return line.point + 2.0f * along - d;
}

// Adds the outline and every outline it can reach by reflections over lines not used yet, in
// any order, up to `depth` more reflections.
void AddReflections(std::vector<glm::vec2> outline, const std::vector<Line>& lines, std::vector<bool>& used, int depth,
                    LevelReach& reach) {
  for (const glm::vec2& p : outline) reach.Add(p);
  if (depth == 0) return;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    std::vector<glm::vec2> reflected;
    reflected.reserve(outline.size());
    for (const glm::vec2& p : outline) reflected.push_back(Reflect(p, lines[i]));
    AddReflections(std::move(reflected), lines, used, depth - 1, reach);
    used[i] = false;
  }
}

bool LineOf(const FoldGroup& group, Line& line) {
  const RotationAxis* axis = group.rAxis.get();
  const auto* renderer = axis ? axis->gameObject().GetComponent<eng::LineRenderer>() : nullptr;
  if (!renderer || renderer->positions.size() < 2) return false;
  const glm::vec2 a(renderer->positions[0]);
  const glm::vec2 d = glm::vec2(renderer->positions[1]) - a;
  const float length = glm::length(d);
  if (length < 1e-6f) return false;
  line = {a, d / length};
  return true;
}

}  // namespace

void LevelReach::Add(glm::vec2 p) {
  if (empty) {
    min = max = p;
    empty = false;
  } else {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
}

LevelReach MeasureLevelReach(const eng::GameObject& level) {
  LevelReach reach;
  if (const GameController* controller = level.GetComponentInChildren<GameController>(true)) {
    for (const eng::Ref<Part>& ref : controller->partList) {
      const Part* part = ref.get();
      const auto* area = part ? part->gameObject().GetComponent<eng::PolygonHitArea>() : nullptr;
      if (!area) continue;
      const glm::mat4 m = area->transform().WorldMatrix();
      std::vector<glm::vec2> outline;
      for (const glm::vec2& p : area->points) outline.emplace_back(m * glm::vec4(p, 0.0f, 1.0f));
      std::vector<Line> lines;
      for (const eng::Ref<FoldGroup>& g : controller->foldGroups) {
        const FoldGroup* group = g.get();
        if (!group) continue;
        const bool holds = std::any_of(group->foldParts.begin(), group->foldParts.end(),
                                       [part](const eng::Ref<Part>& p) { return p.get() == part; });
        Line line;
        if (holds && LineOf(*group, line)) lines.push_back(line);
      }
      std::vector<bool> used(lines.size(), false);
      AddReflections(std::move(outline), lines, used, LevelFraming::MAX_REFLECTIONS, reach);
    }
  }
  // The picture copy, at its largest, where the end-of-level sequence lands it.
  const eng::GameObject* image = level.FindChild(GameManager::IMAGE_OBJECT_NAME);
  const auto* picture = image ? image->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (picture && picture->sprite) {
    const glm::vec2 scale = glm::vec2(image->transform().lossyScale()) + glm::vec2(LevelFraming::FINISH_GROWTH);
    for (const glm::vec2& v : picture->sprite->vertices) reach.Add(LevelFraming::FINISH_POSITION + scale * v);
  }
  return reach;
}

void LevelFraming::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(canvas);
  for (auto& ref : topControls) visitor.Visit(ref);
  for (auto& ref : bottomControls) visitor.Visit(ref);
}

void LevelFraming::FrameLevel(const eng::GameObject* level) {
  _reach = level ? MeasureLevelReach(*level) : LevelReach{};
  Apply();
}

void LevelFraming::Update() {
  const eng::Camera& camera = world().camera();
  if (camera.screenWidth != _framedSize.x || camera.screenHeight != _framedSize.y) {
    Apply();
    world().NoteStateChange();  // the camera moved: what reads it runs once more
  }
}

eng::Rect LevelFraming::FreeScreenRect() const {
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
      if (rect && rect->gameObject().activeInHierarchy()) top = std::max(top, ui.CanvasToScreen(*hud, rect->CanvasRect()).max.y);
    }
    for (const auto& ref : bottomControls) {
      const eng::RectTransform* rect = ref.get();
      if (rect && rect->gameObject().activeInHierarchy()) {
        bottom = std::min(bottom, ui.CanvasToScreen(*hud, rect->CanvasRect()).min.y);
      }
    }
  }
  const float inset = margin * scale;
  eng::Rect free{{inset, top + inset}, {screen.x - inset, bottom - inset}};
  // A screen too short for the controls (a landscape window): the paper may pass under them
  // rather than shrink to nothing.
  if (free.size().x < 0.25f * screen.x || free.size().y < 0.25f * screen.y) free = {{inset, inset}, screen - inset};
  return free;
}

void LevelFraming::Apply() {
  eng::Camera& camera = world().camera();
  _framedSize = {camera.screenWidth, camera.screenHeight};
  eng::Camera authored;
  authored.screenWidth = camera.screenWidth;
  authored.screenHeight = camera.screenHeight;
  float units = authored.UnitsPerPixel();
  const eng::Rect free = FreeScreenRect();
  const glm::vec2 centre = free.center();
  const glm::vec2 half = glm::max(free.size() * 0.5f, glm::vec2(1.0f));
  if (!_reach.empty) {
    // Screen y grows downwards, world y upwards.
    units = std::max({units, (FINISH_POSITION.x - _reach.min.x) / half.x, (_reach.max.x - FINISH_POSITION.x) / half.x,
                      (_reach.max.y - FINISH_POSITION.y) / half.y, (FINISH_POSITION.y - _reach.min.y) / half.y});
  }
  camera.SetUnitsPerPixel(units);
  const glm::vec2 screenCentre = 0.5f * glm::vec2(static_cast<float>(camera.screenWidth), static_cast<float>(camera.screenHeight));
  camera.center = {FINISH_POSITION.x - (centre.x - screenCentre.x) * units,
                   FINISH_POSITION.y + (centre.y - screenCentre.y) * units};
}
