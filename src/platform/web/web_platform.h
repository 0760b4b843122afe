// The web platform: a WebGL 2 canvas driven by the browser's animation frame.
//
//   eng::World world;                       // build the scene into it
//   web::WebPlatform::Start(world, "#canvas", "/content");   // returns at once; frames follow
//
// Each animation frame: queued pointer and key events go into the world's input; the canvas's
// backing store follows its CSS size times devicePixelRatio (so a phone gets full-resolution
// drawing and presses land where the finger is); World::Frame with the real time step (at most
// 0.1 s, so a stall or a hidden tab never jumps the game); the render list (world, then UI);
// drawing only when the list's hash differs from the one drawn last. The browser stops animation
// frames while the page is hidden, so a hidden game costs nothing.
// The first drawn frame sets window.creaselyFirstFrameMs (milliseconds since navigation) and
// the canvas's data-frames attribute counts drawn frames, for the page and its tests.
#pragma once

#include <memory>
#include <string>

#include "engine/render_list.h"

namespace eng {
class Renderer;
class World;
}  // namespace eng

namespace web {

class WebPlatform {
 public:
  // Null, with the reason logged, when there is no WebGL 2 context or the shaders fail.
  static std::unique_ptr<WebPlatform> Create(eng::World& world, std::string canvasSelector, std::string contentRoot);
  ~WebPlatform();
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  // Hands the loop to the browser; returns at once. The platform must outlive the page.
  void Start();

 private:
  WebPlatform(eng::World& world, std::string canvasSelector);
  static void FrameThunk(void* self);
  void Frame();
  bool FollowCanvasSize();

  eng::World& world_;
  std::string canvas_;
  int context_ = 0;
  std::unique_ptr<eng::Renderer> renderer_;
  eng::RenderList list_;
  uint64_t lastDrawnHash_ = 0;
  bool mustDraw_ = true;
  double lastTime_ = -1.0;
  long framesDrawn_ = 0;
};

}  // namespace web
