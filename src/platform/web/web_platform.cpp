#include "platform/web/web_platform.h"

#include <algorithm>
#include <cmath>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/content_source.h"
#include "engine/frame_driver.h"
#include "engine/log.h"
#include "engine/render_list.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/renderer.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_input.h"

namespace {

EM_JS(void, creasely_mark_frame_drawn, (const char* selector, double frames), {
  if (frames === 1) {
    window.creaselyFirstFrameMs = performance.now();
    if (window.creaselyOnFirstFrame) window.creaselyOnFirstFrame();
  }
  var canvas = document.querySelector(UTF8ToString(selector));
  if (canvas) canvas.dataset.frames = String(frames);
});

// What wakes a resting loop. Module.creaselyWake resumes it (at most once per rest); the
// content loader calls it when a file arrives. creaselyLoop counts frames and rests for tests.
EM_JS(void, creasely_loop_install, (), {
  var loop = Module.creaselyLoop = { paused: false, frames: 0, rests: 0, timer: 0 };
  Module.creaselyWake = function() {
    if (loop.timer) {
      clearTimeout(loop.timer);
      loop.timer = 0;
    }
    if (!loop.paused) return;
    loop.paused = false;
    _creasely_loop_resume();
  };
  var wake = function() { Module.creaselyWake(); };
  ["pointerdown", "pointermove", "pointerup", "pointercancel", "keydown", "keyup", "touchstart", "wheel"].forEach(
    function(kind) { window.addEventListener(kind, wake, { capture: true, passive: true }); });
  ["resize", "online", "offline", "focus", "pageshow"].forEach(function(kind) { window.addEventListener(kind, wake); });
  document.addEventListener("visibilitychange", function() { if (!document.hidden) wake(); });
  if (Module.creaselyContent) Module.creaselyContent.onArrive = wake;
});

// Rests the loop; with a wait of 0 or more milliseconds it wakes by itself then.
EM_JS(void, creasely_loop_rest, (double waitMs), {
  var loop = Module.creaselyLoop;
  loop.paused = true;
  loop.rests++;
  if (waitMs >= 0) loop.timer = setTimeout(function() { loop.timer = 0; Module.creaselyWake(); }, waitMs);
});

EM_JS(void, creasely_loop_count, (), { Module.creaselyLoop.frames++; });

web::WebPlatform* g_looping = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void creasely_loop_resume() {
  if (!g_looping) return;
  emscripten_resume_main_loop();
}

namespace web {

WebPlatform::WebPlatform(std::string canvasSelector) : canvas_(std::move(canvasSelector)) {}

std::unique_ptr<WebPlatform> WebPlatform::Open(const eng::PlatformConfig& config) {
  std::unique_ptr<WebPlatform> p(new WebPlatform(config.canvas));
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
  p->renderer_ = eng::Renderer::Create(config.contentRoot);
  if (!p->renderer_) return nullptr;
  InstallInputListeners(p->canvas_.c_str());
  return p;
}

WebPlatform::~WebPlatform() { Close(); }

void WebPlatform::Close() {
  renderer_.reset();  // its GL objects go while the context is current
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
  context_ = 0;
}

void WebPlatform::StartLoop(eng::FrameDriver& driver, std::function<void()> afterFrame) {
  driver_ = &driver;
  afterFrame_ = std::move(afterFrame);
  g_looping = this;
  creasely_loop_install();
  emscripten_set_main_loop_arg(&WebPlatform::FrameThunk, this, 0, false);
}

void WebPlatform::FrameThunk(void* self) { static_cast<WebPlatform*>(self)->LoopFrame(); }

void WebPlatform::LoopFrame() {
  if (paused_) {
    paused_ = false;  // resumed: this frame's step covers the rest (the driver clamps it)
  }
  creasely_loop_count();
  driver_->Step();
  if (afterFrame_) afterFrame_();
  const double wait = driver_->IdleWait();
  if (wait == 0.0) return;
  // Nothing moves: no more animation frames until something wakes the loop.
  paused_ = true;
  emscripten_pause_main_loop();
  creasely_loop_rest(wait < 0.0 ? -1.0 : wait * 1000.0);
}

double WebPlatform::Time() const { return emscripten_get_now() / 1000.0; }

bool WebPlatform::FollowCanvasSize() {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
  const double scale = emscripten_get_device_pixel_ratio();
  const glm::ivec2 size{std::max(1, static_cast<int>(std::lround(cssWidth * scale))),
                        std::max(1, static_cast<int>(std::lround(cssHeight * scale)))};
  if (size == size_) return false;
  emscripten_set_canvas_element_size(canvas_.c_str(), size.x, size.y);
  size_ = size;
  return true;
}

eng::PlatformEvents WebPlatform::PollEvents(eng::Input& input, double) {
  eng::PlatformEvents events;
  // Resize first: the queued positions were measured against the canvas as it is now.
  events.mustRedraw = FollowCanvasSize();
  // A file that arrived may be drawn already (a texture that was on its way).
  if (const eng::ContentSource* source = eng::CurrentContentSource()) {
    const uint64_t generation = source->Generation();
    if (generation != contentGeneration_) events.mustRedraw = true;
    contentGeneration_ = generation;
  }
  DrainInput(input);
  return events;
}

void WebPlatform::Present(const eng::RenderList& list) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  renderer_->Draw(list, size_.x, size_.y);
  ++framesPresented_;
  creasely_mark_frame_drawn(canvas_.c_str(), static_cast<double>(framesPresented_));
}

bool WebPlatform::OpenAudio(eng::AudioMixer& mixer) {
  StartAudioOnFirstGesture(mixer);
  return true;
}

}  // namespace web
