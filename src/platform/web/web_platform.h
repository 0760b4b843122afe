// The web platform: a WebGL 2 canvas driven by the browser's animation frame. It implements the
// platform contract (engine/platform.h); the frame body is the frame driver's.
//
//   auto web = web::WebPlatform::Open(config);   // config.canvas, config.contentRoot
//   static eng::FrameDriver driver(world, *web);
//   web->OpenAudio(eng::DefaultMixer());          // starts with the player's first gesture
//   web->StartLoop(driver);                       // returns at once; frames follow
//
// At rest (FrameDriver::IdleWait) the loop pauses: no animation-frame work at all until input,
// a resize, the page being shown, an online or offline change, a content file arriving, or the
// timer of a timed routine wait resumes it.
// PollEvents never blocks (the browser owns the loop): the canvas's backing store follows its
// CSS size times devicePixelRatio (so a phone gets full-resolution drawing and presses land
// where the finger is), then queued pointer and key events go into the world's input. The
// browser stops animation frames while the page is hidden, so a hidden game costs nothing.
// Present draws only what changed since the picture shown (Renderer::Changes): nothing, a small
// region in a patch laid over the canvas (web_region_patch.h), or the canvas clipped or whole.
// Each presented frame counts in the canvas's data-frames attribute; the first sets
// window.creaselyFirstFrameMs (milliseconds since navigation), for the page and its tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform.h"
#include "engine/render_list.h"

namespace eng {
class FrameDriver;
class Renderer;
}  // namespace eng

namespace web {

class RegionPatch;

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

  eng::PlatformEvents PollEvents(eng::Input& input, double waitSeconds) override;
  double Time() const override;
  glm::ivec2 DrawableSize() const override { return size_; }
  void Present(const eng::RenderList& list) override;
  bool OpenAudio(eng::AudioMixer& mixer) override;
  void WakeFromOutside() override;
  void Close() override;
  // Draws the list shown last whole into the canvas and hides the patch: the picture a whole
  // frame gives, for a test to compare with what the page showed.
  void DrawShownWhole();

 private:
  explicit WebPlatform(std::string canvasSelector);
  static void FrameThunk(void* self);
  bool FollowCanvasSize();

  std::string canvas_;
  int context_ = 0;
  std::unique_ptr<eng::Renderer> renderer_;
  std::unique_ptr<RegionPatch> patch_;
  eng::RenderList shown_;  // what the canvas and the patch show together
  bool haveShown_ = false;
  glm::ivec2 size_{1, 1};
  long framesPresented_ = 0;
  eng::FrameDriver* driver_ = nullptr;
  std::function<void()> afterFrame_;
  uint64_t contentGeneration_ = 0;
  bool outsideChange_ = false;  // WakeFromOutside since the last poll (the page has one thread)
};

}  // namespace web
