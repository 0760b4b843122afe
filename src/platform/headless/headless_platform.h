// The headless platform: no window, a fixed-step clock and a script of pointer presses and keys.
// It implements the platform contract (engine/platform.h) and runs the frame driver's frame
// body, so tests and the `--headless` mode drive the same frame the desktop and web platforms
// drive; Present records the render list, so a test can check what would be drawn.
//
//   eng::HeadlessPlatform platform(world);          // 60 frames a second of game time
//   platform.ScheduleTap(3, world.camera().WorldToScreen({0.5f, -0.5f}));
//   platform.RunFrames(20);
//   platform.lastPresented().world;                 // what the last drawn frame held
//
// SleepAsTold(true) runs the frame as a real loop does (FrameDriver::Step) on a clock that
// sleeps exactly as the driver asks: a timed wait jumps the clock over it, a busy frame takes one
// step, and a wait for an event when none is scheduled is a hang (a real loop would block until
// the player acted): it is counted and the frame goes on, so a test can tell that the game
// stopped waiting for input. WakeFromOutside (an outside service's change) ends a sleep as an
// event does.
//
// The drawable size is the camera's screen size as the test set it (SetDrawableSize changes
// both). Sound is pulled only when a test calls PullAudio.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/frame_driver.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/render_list.h"

namespace eng {

class World;

class HeadlessPlatform final : public Platform {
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
  void SleepAsTold(bool on) {
    clock_ = Time();  // the clock goes on from where it stands
    sleepAsTold_ = on;
  }
  // Waits for an event with none scheduled, since SleepAsTold.
  uint64_t hangs() const { return hangs_; }
  double stepSeconds() const { return step_; }
  void SetDrawableSize(glm::ivec2 pixels);

  // What was presented: the last list and how many frames were drawn.
  const RenderList& lastPresented() const { return presented_; }
  uint64_t framesPresented() const { return driver_.framesPresented(); }
  FrameDriver& driver() { return driver_; }
  // Mixes `frames` stereo frames from the mixer given to OpenAudio (silence without one).
  std::vector<float> PullAudio(int frames);

  // The platform contract.
  PlatformEvents PollEvents(Input& input, double waitSeconds) override;
  double Time() const override { return sleepAsTold_ ? clock_ : static_cast<double>(polls_) * step_; }
  glm::ivec2 DrawableSize() const override;
  void Present(const RenderList& list) override { presented_ = list; }
  bool OpenAudio(AudioMixer& mixer) override;
  void WakeFromOutside() override { wokenFromOutside_.store(true, std::memory_order_release); }
  void Close() override { mixer_ = nullptr; }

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
  uint64_t polls_ = 0;
  bool sleepAsTold_ = false;
  double clock_ = 0.0;
  uint64_t hangs_ = 0;
  std::atomic<bool> wokenFromOutside_{false};
  RenderList presented_;
  AudioMixer* mixer_ = nullptr;
  FrameDriver driver_;
};

}  // namespace eng
