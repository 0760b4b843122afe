// The web platform: a WebGL 2 canvas driven by the browser's animation frame. It implements the
// platform contract (engine/platform.h); the frame body is the frame driver's.
//
//   auto web = web::WebPlatform::Open(config);   // config.canvas, config.contentRoot
//   static eng::FrameDriver driver(world, *web);
//   web->OpenAudio(eng::DefaultMixer());          // starts with the player's first gesture
//   web->StartLoop(driver);                       // returns at once; frames follow
//
// The loop rests while the world does: after a frame that leaves the world idle with nothing
// due, the animation-frame loop is paused, so an idle page runs no script at all; a pointer or
// key event, a resize, the page coming back into view, an online/offline change or a content
// file arriving resumes it. A timed wait that falls due (the driver's IdleWait) resumes it too.
// PollEvents never blocks (the browser owns the loop): the canvas's backing store follows its
// CSS size times devicePixelRatio (so a phone gets full-resolution drawing and presses land
// where the finger is), then queued pointer and key events go into the world's input. The
// browser stops animation frames while the page is hidden, so a hidden game costs nothing.
// Each presented frame counts in the canvas's data-frames attribute; the first sets
// window.creaselyFirstFrameMs (milliseconds since navigation), for the page and its tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform.h"

namespace eng {
class FrameDriver;
class Renderer;
}  // namespace eng

namespace web {

class WebPlatform final : public eng::Platform {
 public:
  // Null, with the reason logged, when there is no WebGL 2 context or the shaders fail.
  static std::unique_ptr<WebPlatform> Open(const eng::PlatformConfig& config);
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  // Hands the loop to the browser: driver.Step(), then afterFrame (when given), once per
  // animation frame while the world is busy. Returns at once; the platform and the driver must
  // outlive the page.
  void StartLoop(eng::FrameDriver& driver, std::function<void()> afterFrame = {});
  bool loopPaused() const { return paused_; }

  eng::PlatformEvents PollEvents(eng::Input& input, double waitSeconds) override;
  double Time() const override;
  glm::ivec2 DrawableSize() const override { return size_; }
  void Present(const eng::RenderList& list) override;
  bool OpenAudio(eng::AudioMixer& mixer) override;
  void Close() override;

 private:
  explicit WebPlatform(std::string canvasSelector);
  static void FrameThunk(void* self);
  void LoopFrame();
  bool FollowCanvasSize();

  std::string canvas_;
  int context_ = 0;
  std::unique_ptr<eng::Renderer> renderer_;
  glm::ivec2 size_{1, 1};
  long framesPresented_ = 0;
  eng::FrameDriver* driver_ = nullptr;
  std::function<void()> afterFrame_;
  bool paused_ = false;
  uint64_t contentGeneration_ = 0;
};

}  // namespace web
