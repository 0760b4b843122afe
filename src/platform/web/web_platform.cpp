#include "platform/web/web_platform.h"

#include <algorithm>
#include <cmath>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/log.h"
#include "engine/ui_draws.h"
#include "engine/world.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/renderer.h"
#include "platform/web/web_input.h"

namespace {

constexpr double kLongestStep = 0.1;  // seconds; a stall never jumps the game

EM_JS(void, creasely_mark_frame_drawn, (const char* selector, double frames), {
  if (frames === 1) window.creaselyFirstFrameMs = performance.now();
  var canvas = document.querySelector(UTF8ToString(selector));
  if (canvas) canvas.dataset.frames = String(frames);
});

}  // namespace

namespace web {

WebPlatform::WebPlatform(eng::World& world, std::string canvasSelector)
    : world_(world), canvas_(std::move(canvasSelector)) {}

std::unique_ptr<WebPlatform> WebPlatform::Create(eng::World& world, std::string canvasSelector,
                                                 std::string contentRoot) {
  std::unique_ptr<WebPlatform> p(new WebPlatform(world, std::move(canvasSelector)));
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = false;
  attributes.stencil = true;  // sprite masks
  attributes.antialias = true;
  attributes.premultipliedAlpha = false;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(p->canvas_.c_str(), &attributes);
  if (context <= 0) {
    eng::LogError("no WebGL 2 context on " + p->canvas_ + " (error " + std::to_string(context) +
                  "): the game cannot be drawn");
    return nullptr;
  }
  p->context_ = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);
  p->FollowCanvasSize();
  p->renderer_ = eng::Renderer::Create(std::move(contentRoot));
  if (!p->renderer_) return nullptr;
  InstallInputListeners(p->canvas_.c_str());
  return p;
}

WebPlatform::~WebPlatform() {
  renderer_.reset();  // its GL objects go while the context is current
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebPlatform::Start() { emscripten_set_main_loop_arg(&WebPlatform::FrameThunk, this, 0, false); }

void WebPlatform::FrameThunk(void* self) { static_cast<WebPlatform*>(self)->Frame(); }

bool WebPlatform::FollowCanvasSize() {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
  const double scale = emscripten_get_device_pixel_ratio();
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * scale)));
  eng::Camera& camera = world_.camera();
  if (camera.screenWidth == width && camera.screenHeight == height) return false;
  emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
  camera.screenWidth = width;
  camera.screenHeight = height;
  return true;
}

void WebPlatform::Frame() {
  const double now = emscripten_get_now() / 1000.0;
  const double step = lastTime_ < 0.0 ? 0.0 : std::min(now - lastTime_, kLongestStep);
  lastTime_ = now;
  // Resize first: the queued positions were measured against the canvas as it is now.
  if (FollowCanvasSize()) mustDraw_ = true;
  DrainInput(world_.input());
  world_.Frame(step);
  eng::BuildWorldDraws(world_, list_);
  eng::BuildUiDraws(world_, list_);
  if (!mustDraw_ && list_.Hash() == lastDrawnHash_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  renderer_->Draw(list_, world_.camera().screenWidth, world_.camera().screenHeight);
  lastDrawnHash_ = list_.Hash();
  mustDraw_ = false;
  ++framesDrawn_;
  creasely_mark_frame_drawn(canvas_.c_str(), static_cast<double>(framesDrawn_));
}

}  // namespace web
