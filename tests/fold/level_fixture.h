// Small fold levels built by code, and a frame driver, for the fold puzzle's tests and
// benchmarks. The tree matches what a level template holds:
//
//   paper (root, the object the shake moves)
//     controller        GameController
//     part <name>       SpriteRenderer ("Paper" layer) + PolygonHitArea + Part
//     axis <name>       LineRenderer (two world points) + RotationAxis
//     group <name>      FoldGroup
//   dash template       a stored template with a SpriteRenderer, copied along every fold line
//
// Parts are squares centred where asked. Nothing starts until the first frame runs.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/hit_area.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "fold/fold_group.h"
#include "fold/game_controller.h"
#include "fold/part.h"
#include "fold/rotation_axis.h"

namespace fold_test {

struct Faces {
  eng::SpritePtr authored = eng::MakeRectSprite("", {1.0f, 1.0f}, "authored");
  eng::SpritePtr front = eng::MakeRectSprite("", {1.0f, 1.0f}, "front");
  eng::SpritePtr back = eng::MakeRectSprite("", {1.0f, 1.0f}, "back");
};

class LevelBuilder {
 public:
  // With `root`, the paper is built under it (for instance a stored template).
  explicit LevelBuilder(eng::World& world, eng::GameObject* root = nullptr)
      : world_(world),
        paper(world.CreateObject("paper", root)),
        controller(world.CreateObject("controller", &paper).AddComponent<GameController>()),
        dashTemplate(world.CreateTemplate("DashedLineAnimated")) {
    dashTemplate.AddComponent<eng::SpriteRenderer>().SetSortingLayer("Line");
  }

  Part& AddPart(const std::string& name, glm::vec2 centre, int order, float size = 1.0f) {
    eng::GameObject& o = world_.CreateObject("part " + name, &paper);
    o.transform().SetPosition({centre.x, centre.y, 0.0f});
    auto& rend = o.AddComponent<eng::SpriteRenderer>();
    rend.sprite = faces.authored;
    rend.SetSortingLayer("Paper");
    rend.SetSortingOrder(order);
    const float h = size * 0.5f;
    o.AddComponent<eng::PolygonHitArea>().points = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    Part& part = o.AddComponent<Part>();
    part.front = faces.front;
    part.back = faces.back;
    part.gameController = controller;
    controller.partList.push_back(part);
    return part;
  }

  RotationAxis& AddAxis(const std::string& name, glm::vec3 from, glm::vec3 to) {
    eng::GameObject& o = world_.CreateObject("axis " + name, &paper);
    o.AddComponent<eng::LineRenderer>().positions = {from, to};
    RotationAxis& axis = o.AddComponent<RotationAxis>();
    axis.dashedLine = dashTemplate;
    return axis;
  }

  // A group listed in the controller's press-search order.
  FoldGroup& AddGroup(const std::string& name, const std::vector<Part*>& parts, RotationAxis& axis,
                      const std::vector<Part*>& overlap = {}) {
    FoldGroup& g = world_.CreateObject("group " + name, &paper).AddComponent<FoldGroup>();
    for (Part* p : parts) g.foldParts.push_back(*p);
    for (Part* p : overlap) g.overlapParts.push_back(*p);
    g.rAxis = axis;
    controller.foldGroups.push_back(g);
    return g;
  }

  // `after` becomes foldable once `before` (and its other prerequisites) are folded.
  static void Link(FoldGroup& before, FoldGroup& after) {
    before.nextFoldGroups.push_back(after);
    after.prevFoldGroups.push_back(before);
  }

  void SetWinCondition(const std::vector<Part*>& parts) {
    controller.winCondition.clear();
    for (Part* p : parts) controller.winCondition.push_back(*p);
  }

  Faces faces;

 private:
  eng::World& world_;

 public:
  eng::GameObject& paper;
  GameController& controller;
  eng::GameObject& dashTemplate;
};

// A component with no behaviour of its own, to own routines a test starts.
class RoutineHost : public eng::ComponentOf<RoutineHost> {};

constexpr double kFrameSeconds = 1.0 / 60.0;

inline void RunFrames(eng::World& world, int n) {
  for (int i = 0; i < n; ++i) world.Frame(kFrameSeconds);
}

// Runs frames until `done` holds, at most `limit`; the number run, or -1 when it never held.
template <class Done>
int RunUntil(eng::World& world, Done done, int limit = 600) {
  for (int i = 1; i <= limit; ++i) {
    world.Frame(kFrameSeconds);
    if (done()) return i;
  }
  return -1;
}

}  // namespace fold_test
