#include "platform/headless/headless_platform.h"

#include "engine/world.h"

namespace eng {

HeadlessPlatform::HeadlessPlatform(World& world, double stepSeconds) : world_(world), step_(stepSeconds) {}

void HeadlessPlatform::ScheduleTap(uint64_t frame, glm::vec2 screen) { events_.push_back({frame, false, screen, Key::Unknown}); }

void HeadlessPlatform::ScheduleKey(uint64_t frame, Key key) { events_.push_back({frame, true, {}, key}); }

void HeadlessPlatform::TapNow(glm::vec2 screen) { ScheduleTap(world_.frameCount() + 1, screen); }

void HeadlessPlatform::StepFrame() {
  const uint64_t next = world_.frameCount() + 1;
  for (const Event& e : events_) {
    if (e.frame != next) continue;
    if (e.isKey) {
      world_.input().KeyDown(e.key);
    } else {
      world_.input().PointerDown(e.screen);
      world_.input().PointerUp(e.screen);
    }
  }
  world_.Frame(step_);
}

void HeadlessPlatform::RunFrames(uint64_t count, const std::function<void(uint64_t)>& afterFrame) {
  for (uint64_t i = 0; i < count; ++i) {
    StepFrame();
    if (afterFrame) afterFrame(world_.frameCount());
  }
}

}  // namespace eng
