#include "engine/frame_driver.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "engine/particle_burst.h"
#include "engine/ui_draws.h"
#include "engine/world.h"

namespace eng {

FrameDriver::FrameDriver(World& world, Platform& platform)
    : world_(world), platform_(platform), lastTime_(platform.Time()) {}

double FrameDriver::IdleWait() const {
  if (mustDraw_ || !world_.IsIdle()) return 0.0;
  const double due = world_.SecondsUntilDue();
  if (due == std::numeric_limits<double>::infinity()) return -1.0;
  // A wait that is due now still gets a frame: the platform polls without blocking.
  return due;
}

void FrameDriver::Step() {
  const double wait = IdleWait();
  // Time spent asleep toward a timed wait counts in full, so the wait ends when it is due
  // however the platform slept (in PollEvents, or with its loop paused).
  const double longest = wait > 0.0 ? std::max(kLongestStep, wait) : kLongestStep;
  const PlatformEvents events = platform_.PollEvents(world_.input(), wait);
  const double now = platform_.Time();
  const double step = std::clamp(now - lastTime_, 0.0, longest);
  lastTime_ = now;
  RunFrame(step, events);
}

void FrameDriver::StepFixed(double seconds) {
  const PlatformEvents events = platform_.PollEvents(world_.input(), 0.0);
  lastTime_ = platform_.Time();
  RunFrame(seconds, events);
}

void FrameDriver::RunFrame(double step, const PlatformEvents& events) {
  if (events.closeRequested) closeRequested_ = true;
  if (events.mustRedraw) mustDraw_ = true;
  // An outside change (the network came or went) is read by components' updates, as input is.
  if (events.outsideChange) world_.NoteStateChange();
  FollowSize();
  const bool restingBefore = world_.IsIdle();
  world_.Frame(step);
  const bool drawRequested = world_.TakeDrawRequest();
  if (restingBefore && world_.IsIdle() && !mustDraw_ && !drawRequested) return;
  // A frame with components that have not started shows them half set up (a scene's first
  // frame: the label's default text, images without their sprites). The screen keeps the
  // previous frame for that one frame; the next, with every start run, is drawn in any case.
  if (world_.HasUnstartedComponents() && !heldLastFrame_) {
    heldLastFrame_ = true;
    mustDraw_ = true;
    return;
  }
  heldLastFrame_ = false;
  BuildAndPresent();
}

void FrameDriver::FollowSize() {
  const glm::ivec2 size = platform_.DrawableSize();
  Camera& camera = world_.camera();
  if (camera.screenWidth == size.x && camera.screenHeight == size.y) return;
  camera.screenWidth = size.x;
  camera.screenHeight = size.y;
  mustDraw_ = true;
}

void FrameDriver::BuildAndPresent() {
  BuildWorldDraws(world_, list_);
  AppendParticleDraws(world_, list_);  // confetti flies among the world's sprites
  BuildUiDraws(world_, list_);
  ++listsBuilt_;
  const uint64_t hash = list_.Hash();
  if (!mustDraw_ && hash == lastPresentedHash_) return;
  platform_.Present(list_);
  lastPresentedHash_ = hash;
  mustDraw_ = false;
  ++framesPresented_;
}

void FrameDriver::DrawNow() {
  FollowSize();
  mustDraw_ = true;
  BuildAndPresent();
}

int FrameDriver::Run(const std::function<void()>& afterFrame) {
  while (!closeRequested_ && !world_.quitRequested()) {
    const auto started = std::chrono::steady_clock::now();
    Step();
    if (afterFrame) afterFrame();
    if (closeRequested_) break;
    // A held frame showed nothing: the frame that shows its state follows at once (after a
    // scene change, the new scene's first frame).
    if (heldLastFrame_) continue;
    // Without vsync, or when nothing was presented, nothing else holds the loop to the frame
    // rate.
    const auto period = std::chrono::duration<double>(kFramePeriod);
    const auto spent = std::chrono::steady_clock::now() - started;
    if (spent < period) std::this_thread::sleep_for(period - spent);
  }
  world_.Quit();
  return 0;
}

}  // namespace eng
