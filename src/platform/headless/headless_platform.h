// The headless platform: no window, a fixed-step clock and a script of pointer presses and keys.
// Tests and the `--headless` mode drive the same frame the desktop and web platforms drive.
//
//   eng::HeadlessPlatform platform(world);          // 60 frames a second of game time
//   platform.ScheduleTap(3, world.camera().WorldToScreen({0.5f, -0.5f}));
//   platform.RunFrames(20);
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input.h"

namespace eng {

class World;

class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(World& world, double stepSeconds = 1.0 / 60.0);

  // A press and release at a screen point during the given frame (counted from 1).
  void ScheduleTap(uint64_t frame, glm::vec2 screen);
  void ScheduleKey(uint64_t frame, Key key);
  // Runs frames; `afterFrame` sees each one once it ran.
  void RunFrames(uint64_t count, const std::function<void(uint64_t frame)>& afterFrame = {});
  // A press now, delivered by the next frame.
  void TapNow(glm::vec2 screen);
  void StepFrame();
  double stepSeconds() const { return step_; }

 private:
  struct Event {
    uint64_t frame;
    bool isKey;
    glm::vec2 screen;
    Key key;
  };
  World& world_;
  double step_;
  std::vector<Event> events_;
};

}  // namespace eng
