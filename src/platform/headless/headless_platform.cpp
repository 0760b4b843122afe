/*
 * Plays a script of taps and keys into the input, frame by frame, and keeps a simulated clock.
 * Events wait in a list under the frame number they belong to, and each poll delivers those of the
 * frame about to run. The driver holds this object as its platform, and stepping goes through it
 * either with a fixed step or with the waits it asks for.
 */
#include "platform/headless/headless_platform.h"

#include "engine/audio_mixer.h"
#include "engine/world.h"

namespace eng {

HeadlessPlatform::HeadlessPlatform(World& world, double stepSeconds)
    : world_(world), step_(stepSeconds), driver_(world, *this) {}

void HeadlessPlatform::ScheduleTap(uint64_t frame, glm::vec2 screen) {
  events_.push_back({frame, false, screen, Key::Unknown});
}

void HeadlessPlatform::ScheduleKey(uint64_t frame, Key key) {
  events_.push_back({frame, true, {}, key});
}

void HeadlessPlatform::TapNow(glm::vec2 screen) {
  ScheduleTap(world_.frameCount() + 1, screen);
}

void HeadlessPlatform::SetDrawableSize(glm::ivec2 pixels) {
  world_.camera().screenWidth = pixels.x;
  world_.camera().screenHeight = pixels.y;
}

glm::ivec2 HeadlessPlatform::DrawableSize() const {
  return {world_.camera().screenWidth, world_.camera().screenHeight};
}

PlatformEvents HeadlessPlatform::PollEvents(Input& input, double waitSeconds) {
  ++polls_;
  const uint64_t next = world_.frameCount() + 1;
  bool scheduled = false;
  for (const Event& e : events_) {
    // Only an exact match is delivered and nothing is removed, so an event scheduled for a frame
    // already run never arrives.
    if (e.frame != next) continue;
    scheduled = true;
    if (e.isKey) {
      input.KeyDown(e.key);
    } else {
      input.PointerDown(e.screen);
      input.PointerUp(e.screen);
    }
  }
  PlatformEvents events;
  // Reading and clearing in one exchange reports a wake once and loses none set from another
  // thread meanwhile.
  events.outsideChange = wokenFromOutside_.exchange(false, std::memory_order_acq_rel);
  if (sleepAsTold_) {
    const bool woken = scheduled || events.outsideChange;
    // With steps of 1/60 s, a wait of 2.0 moves the clock 2 s, but only 1/60 s if a tap is due; a
    // negative wait has no end, so it also advances one step.
    if (waitSeconds < 0.0 && !woken) ++hangs_;
    // An event ends a sleep early, as it does on a real loop.
    clock_ += waitSeconds > 0.0 && !woken ? waitSeconds : step_;
  }
  return events;
}

bool HeadlessPlatform::OpenAudio(AudioMixer& mixer) {
  mixer_ = &mixer;
  return true;
}

std::vector<float> HeadlessPlatform::PullAudio(int frames) {
  std::vector<float> samples(static_cast<size_t>(frames) * AudioMixer::kChannels, 0.0f);
  if (mixer_ && frames > 0) mixer_->Mix(samples.data(), frames);
  return samples;
}

void HeadlessPlatform::StepFrame() {
  if (sleepAsTold_) {
    driver_.Step();
  } else {
    driver_.StepFixed(step_);
  }
}

void HeadlessPlatform::RunFrames(uint64_t count, const std::function<void(uint64_t)>& afterFrame) {
  for (uint64_t i = 0; i < count; ++i) {
    StepFrame();
    if (afterFrame) afterFrame(world_.frameCount());
  }
}

}  // namespace eng
