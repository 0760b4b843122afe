// Play by keys and controller: a focus that moves over what a press can reach and presses it.
//
//   world.keyFocus().dismissNames = {"Close", "Cancel"};   // what Escape presses
//   // the platform writes Left/Right/Up/Down, Tab/TabBack, Enter, Escape into world.input()
//
// Each frame, before presses are dispatched, the world lets the focus read the frame's keys:
// - an arrow moves it to the nearest target that way (buttons the top of the screen shows and
//   the parts of the paper with a point no widget and no other part covers);
// - Tab / TabBack (Shift+Tab) steps through the buttons only, in reading order, round;
// - Enter presses the focused target: a tap at its centre (a part: at its uncovered point),
//   exactly what a finger does, so the game cannot tell the two apart;
// - Escape presses the topmost reachable button named in dismissNames, or else calls
//   onEscape (the game closes what has no such button).
// The focus shows (a ring around its target, drawn over the interface) from the first key on
// and hides at the next pointer press. Keys it does not use (Space) are left to the game.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/rect.h"

namespace eng {

class World;

class KeyFocus {
 public:
  struct Target {
    ObjectId object;
    Rect rect;          // screen pixels
    glm::vec2 pressAt;  // screen pixels
    bool isButton = false;
  };

  std::vector<std::string> dismissNames{"Close", "Cancel"};
  std::function<void()> onEscape;

  // Frame step 2, before press dispatch.
  void Step(World& world);

  // What a press could reach now, in reading order (rows top to bottom, then left to right).
  std::vector<Target> Targets(const World& world) const;
  // The buttons alone (cheap enough for every frame: no part's cover is worked out).
  std::vector<Target> ButtonTargets(const World& world) const;
  ObjectId focused() const { return focused_; }
  bool visible() const { return visible_; }
  // The ring's rect (screen pixels) while visible.
  Rect ringRect() const { return ring_; }

 private:
  void Move(const std::vector<Target>& targets, glm::vec2 direction);
  void Cycle(const std::vector<Target>& targets, int step);
  const Target* Find(const std::vector<Target>& targets) const;
  // The focused object's target as it stands now; false when it is no longer reachable.
  bool FocusedTarget(const World& world, Target& out) const;

  ObjectId focused_;
  glm::vec2 lastCentre_{0.0f};
  Rect ring_;
  bool visible_ = false;
};

}  // namespace eng
