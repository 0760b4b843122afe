// The frame driver: the one frame body every platform runs, written once above the backends.
//
//   eng::FrameDriver driver(world, platform);
//   driver.Run();                  // desktop: until the window closes
//   driver.Step();                 // web: once per animation frame
//   driver.StepFixed(1.0 / 60.0);  // headless and scripted runs: a fixed step, no waiting
//
// One frame, in order:
//   1. PollEvents: events into the world's input; while the world is idle (see World::IsIdle)
//      the platform may block here until an event comes, an outside service wakes it
//      (Platform::WakeFromOutside: the frame then counts as busy) or a timed routine falls due;
//   2. the step: the platform's time since the last frame, at most kLongestStep, so a stall (a
//      window drag, a breakpoint, a hidden tab) never jumps the game; after an idle sleep the
//      step covers the sleep, so a timed wait ends when it is due;
//   3. the camera follows the drawable size;
//   4. World::Frame(step);
//   5. the render list (world, then UI) is built, unless the world was at rest before and after
//      this frame and nothing asked for a redraw (the platform, or World::RequestDraw from a
//      component whose change only the screen shows): a screen at rest builds nothing;
//   6. Present, only when the list's hash differs from the one presented last (or a redraw was
//      asked for), so an unchanged screen draws nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/platform.h"
#include "engine/render_list.h"

namespace eng {

class World;

class FrameDriver {
 public:
  static constexpr double kLongestStep = 0.1;         // seconds
  static constexpr double kFramePeriod = 1.0 / 60.0;  // Run's pacing when nothing else paces it

  FrameDriver(World& world, Platform& platform);
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  // One frame on the platform's clock.
  void Step();
  // One frame of exactly `seconds`; events are polled without waiting.
  void StepFixed(double seconds);
  // Steps until the platform or the world asks to close, then World::Quit; the exit code.
  // `afterFrame`, when given, runs after each frame (an observer: start-up timing).
  int Run(const std::function<void()>& afterFrame = {});
  // Builds and presents the current state without running a frame.
  void DrawNow();

  // How long the next PollEvents may wait: 0 while the world is busy, the time until the next
  // timed routine is due, or a negative value for "until an event comes".
  double IdleWait() const;

  bool closeRequested() const { return closeRequested_; }
  const RenderList& list() const { return list_; }
  uint64_t framesPresented() const { return framesPresented_; }
  uint64_t listsBuilt() const { return listsBuilt_; }

 private:
  void RunFrame(double step, const PlatformEvents& events);
  void FollowSize();
  void BuildAndPresent();

  World& world_;
  Platform& platform_;
  RenderList list_;
  double lastTime_ = 0.0;
  uint64_t lastPresentedHash_ = 0;
  bool mustDraw_ = true;
  bool heldLastFrame_ = false;  // the last frame was not drawn: its components had not started
  bool closeRequested_ = false;
  uint64_t framesPresented_ = 0;
  uint64_t listsBuilt_ = 0;
};

}  // namespace eng
