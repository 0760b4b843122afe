#include "platform/template/template_platform.h"

#include <algorithm>
#include <chrono>

#include "engine/log.h"

namespace eng {

std::unique_ptr<TemplatePlatform> TemplatePlatform::Open(const PlatformConfig& config) {
  // A real backend opens its window and drawing context here, and returns null with the reason
  // logged when it cannot.
  return std::unique_ptr<TemplatePlatform>(
      new TemplatePlatform({std::max(config.width, 1), std::max(config.height, 1)}));
}

PlatformEvents TemplatePlatform::PollEvents(Input&, double waitSeconds) {
  // A real backend drains its event queue into `input` here, blocking for the first event for
  // at most `waitSeconds` (forever when negative). This one has no input: a negative wait would
  // end only at an outside wake, so it returns at once.
  std::unique_lock lock(wakeMutex_);
  if (waitSeconds > 0.0)
    wake_.wait_for(lock, std::chrono::duration<double>(std::min(waitSeconds, 1.0)),
                   [this] { return woken_; });
  PlatformEvents events;
  events.outsideChange = woken_;
  woken_ = false;
  return events;
}

void TemplatePlatform::WakeFromOutside() {
  {
    std::lock_guard lock(wakeMutex_);
    woken_ = true;
  }
  wake_.notify_all();
}

double TemplatePlatform::Time() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TemplatePlatform::Present(const RenderList&) {
  // A real backend draws the list (platform/gl/renderer.h does it for GL ES 3) and shows it.
  if (open_) ++framesPresented_;
}

bool TemplatePlatform::OpenAudio(AudioMixer&) {
  // A real backend starts a device whose callback calls mixer.Mix(frames, count).
  LogWarning("audio: the template platform has no sound output; the game runs silent");
  return false;
}

}  // namespace eng
