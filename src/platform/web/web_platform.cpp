#include "platform/web/web_platform.h"

#include <algorithm>
#include <cmath>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/frame_driver.h"
#include "engine/log.h"
#include "engine/render_list.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/renderer.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_input.h"

namespace {

EM_JS(void, creasely_mark_frame_drawn, (const char* selector, double frames), {
  if (frames === 1) window.creaselyFirstFrameMs = performance.now();
  var canvas = document.querySelector(UTF8ToString(selector));
  if (canvas) canvas.dataset.frames = String(frames);
});

}  // namespace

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

void WebPlatform::StartLoop(eng::FrameDriver& driver) {
  emscripten_set_main_loop_arg(&WebPlatform::FrameThunk, &driver, 0, false);
}

void WebPlatform::FrameThunk(void* driver) { static_cast<eng::FrameDriver*>(driver)->Step(); }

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
