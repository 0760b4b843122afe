// PLATFORM:     template — the starting point of a new backend: every verb of the platform
//               contract (engine/platform.h), each doing the least that keeps a frame loop
//               honest. Copy this pair, rename it, and fill each verb for the new system.
// LIMITATIONS:  no window and no drawing: Present only counts frames; no input: PollEvents
//               sleeps for the wait it is given (WakeFromOutside ends the sleep) and reports no
//               input; no sound: OpenAudio
//               says so. The clock is real (steady_clock).
// DEPENDENCIES: the C++ standard library only.
//
//   auto platform = eng::TemplatePlatform::Open(eng::PlatformConfig{});
//   eng::FrameDriver driver(world, *platform);
//   for (int i = 0; i < 60; ++i) driver.Step();
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/platform.h"

namespace eng {

class TemplatePlatform final : public Platform {
 public:
  static std::unique_ptr<TemplatePlatform> Open(const PlatformConfig& config);
  ~TemplatePlatform() override { Close(); }

  PlatformEvents PollEvents(Input& input, double waitSeconds) override;
  double Time() const override;
  glm::ivec2 DrawableSize() const override { return size_; }
  void Present(const RenderList& list) override;
  bool OpenAudio(AudioMixer& mixer) override;
  void WakeFromOutside() override;
  void Close() override { open_ = false; }

  uint64_t framesPresented() const { return framesPresented_; }

 private:
  explicit TemplatePlatform(glm::ivec2 size) : size_(size) {}
  glm::ivec2 size_;
  bool open_ = true;
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  bool woken_ = false;  // WakeFromOutside since the last poll
  uint64_t framesPresented_ = 0;
};

}  // namespace eng
