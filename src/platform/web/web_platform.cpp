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
#include "platform/web/web_region_patch.h"

namespace {

EM_JS(void, creasely_mark_frame_drawn, (const char* selector, double frames), {
  if (frames === 1) {
    window.creaselyFirstFrameMs = performance.now();
    performance.mark("creasely-first-frame");
    if (window.creaselyOnFirstFrame) window.creaselyOnFirstFrame();
  }
  // A watcher of every drawn frame (the browser tests look at the canvas as each is drawn; it
  // keeps its pixels until the next).
  if (window.creaselyOnFrameDrawn) window.creaselyOnFrameDrawn(frames);
  var canvas = document.querySelector(UTF8ToString(selector));
  if (canvas) canvas.dataset.frames = String(frames);
});

// The loop's state for the page and its tests: Module.creaselyLoop.steps counts frames run,
// .paused says whether the loop sleeps. Module.creaselyWake() resumes a sleeping loop; input,
// a resize, the page being shown, a content file arriving, an outside service's change
// (WakeFromOutside) and the timer of a timed wait call it.
EM_JS(void, creasely_loop_install, (), {
  var loop = Module.creaselyLoop = { steps: 0, paused: false, timer: 0 };
  Module.creaselyWake = function() {
    if (loop.timer) {
      clearTimeout(loop.timer);
      loop.timer = 0;
    }
    if (!loop.paused) return;
    loop.paused = false;
    _creasely_resume_loop();
  };
  window.addEventListener("resize", Module.creaselyWake);
  document.addEventListener("visibilitychange", Module.creaselyWake);
  if (Module.creaselyContent) Module.creaselyContent.onArrive = Module.creaselyWake;
});

EM_JS(void, creasely_loop_sleep, (double seconds), {
  var loop = Module.creaselyLoop;
  loop.paused = true;
  if (seconds >= 0) loop.timer = setTimeout(Module.creaselyWake, Math.ceil(seconds * 1000));
});

EM_JS(void, creasely_loop_stepped, (), { Module.creaselyLoop.steps++; });

EM_JS(void, creasely_loop_wake, (), {
  if (Module.creaselyWake) Module.creaselyWake();
});

// For the browser tests, which compare what the page shows (the canvas and any patch over it)
// with a whole frame of the same list: Module.creaselyShown.hold(true) stops the game's frames
// so the picture stays put, .drawWhole() draws the list shown last whole into the canvas and
// hides the patch, .patchShown() says whether a patch is up, .reading() whether its latest
// pixels are still on their way from the GPU; hold(false) lets frames run again.
EM_JS(void, creasely_shown_install, (), {
  Module.creaselyShown = {
    hold: function(on) { _creasely_hold_frames(on ? 1 : 0); },
    drawWhole: function() { _creasely_draw_whole_frame(); },
    patchShown: function() { return !!Module.creaselyPatch && Module.creaselyPatch.style.display !== "none"; },
    reading: function() { return _creasely_patch_reading() !== 0; }
  };
});

web::WebPlatform* g_platform = nullptr;  // the page has one
bool g_framesHeld = false;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void creasely_resume_loop() { emscripten_resume_main_loop(); }

extern "C" EMSCRIPTEN_KEEPALIVE void creasely_hold_frames(int hold) {
  g_framesHeld = hold != 0;
  if (!g_framesHeld) creasely_loop_wake();
}

extern "C" EMSCRIPTEN_KEEPALIVE void creasely_draw_whole_frame() {
  if (g_platform) g_platform->DrawShownWhole();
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
  // The canvas keeps its pixels between frames, so a frame in which only a few UI images moved
  // redraws their region alone; a small region (the spectrum indicator while music plays) is
  // shown by a patch over the canvas instead (web_region_patch.h).
  attributes.preserveDrawingBuffer = true;
  // The page (web/index.html) makes the context with these same attributes while the program
  // downloads, and this call is answered with it: a change here is a change there.
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(p->canvas_.c_str(), &attributes);
  if (context <= 0) {
    eng::LogError("no WebGL 2 context on " + p->canvas_ + " (error " + std::to_string(context) +
                  "): the game cannot be drawn");
    return nullptr;
  }
  p->context_ = static_cast<int>(context);
  EmscriptenWebGLContextAttributes made;
  if (emscripten_webgl_get_context_attributes(context, &made) == EMSCRIPTEN_RESULT_SUCCESS) {
    // A context made otherwise cannot be replaced on this canvas: the frames would lose their
    // masks or their pixels between frames, so say which attribute differs.
    std::string differ;
    auto check = [&](const char* name, bool asked, bool got) {
      if (asked != got) differ += std::string(differ.empty() ? "" : ", ") + name + (got ? " on" : " off");
    };
    check("alpha", attributes.alpha, made.alpha);
    check("depth", attributes.depth, made.depth);
    check("stencil", attributes.stencil, made.stencil);
    check("premultipliedAlpha", attributes.premultipliedAlpha, made.premultipliedAlpha);
    check("preserveDrawingBuffer", attributes.preserveDrawingBuffer, made.preserveDrawingBuffer);
    if (!differ.empty()) eng::LogError("the WebGL context on " + p->canvas_ + " was made with " + differ + ", not as the game draws");
  }
  emscripten_webgl_make_context_current(context);
  p->FollowCanvasSize();
  p->renderer_ = eng::Renderer::Create(config.contentRoot);
  if (!p->renderer_) return nullptr;
  p->patch_ = std::make_unique<RegionPatch>(p->canvas_);
  InstallInputListeners(p->canvas_.c_str());
  return p;
}

WebPlatform::~WebPlatform() {
  Close();
  if (g_platform == this) g_platform = nullptr;
}

void WebPlatform::Close() {
  patch_.reset();  // their GL objects go while the context is current
  renderer_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
  context_ = 0;
}

void WebPlatform::StartLoop(eng::FrameDriver& driver, std::function<void()> afterFrame) {
  driver_ = &driver;
  afterFrame_ = std::move(afterFrame);
  creasely_loop_install();
  creasely_shown_install();
  g_platform = this;
  emscripten_set_main_loop_arg(&WebPlatform::FrameThunk, this, 0, false);
}

void WebPlatform::FrameThunk(void* self) {
  auto& platform = *static_cast<WebPlatform*>(self);
  eng::FrameDriver& driver = *platform.driver_;
  if (g_framesHeld) {  // a test looks at the picture: no frame until it lets go
    emscripten_pause_main_loop();
    creasely_loop_sleep(-1.0);
    return;
  }
  creasely_loop_stepped();
  driver.Step();
  if (platform.afterFrame_) platform.afterFrame_();
  // At rest the page asks for no animation frames: the loop sleeps until an event, or until a
  // timed wait is due.
  const double wait = driver.IdleWait();
  if (wait == 0.0) return;
  emscripten_pause_main_loop();
  creasely_loop_sleep(wait);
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
  events.outsideChange = outsideChange_;
  outsideChange_ = false;
  return events;
}

void WebPlatform::Present(const eng::RenderList& list) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A canvas resize clears it; the new size then asks for a whole frame.
  eng::Damage damage;
  if (haveShown_ && shown_.screenWidth == size_.x && shown_.screenHeight == size_.y &&
      list.screenWidth == size_.x && list.screenHeight == size_.y) {
    damage = renderer_->Changes(shown_, list);
  }
  // A small change goes to the patch over the canvas, which then stays as it is (no readback of
  // the whole canvas by the browser); otherwise the canvas is redrawn, over the patch's area too.
  if (damage.kind == eng::Damage::Kind::Region && !patch_->Show(*renderer_, list, size_.x, size_.y, damage.region)) {
    const eng::PixelRect clip = patch_->shown() ? Covering(patch_->area(), damage.region) : damage.region;
    renderer_->Draw(list, size_.x, size_.y, &clip);
    patch_->Hide();
  } else if (damage.kind == eng::Damage::Kind::Whole) {
    renderer_->Draw(list, size_.x, size_.y);
    patch_->Hide();
  }
  shown_ = list;
  haveShown_ = true;
  ++framesPresented_;
  creasely_mark_frame_drawn(canvas_.c_str(), static_cast<double>(framesPresented_));
}

void WebPlatform::DrawShownWhole() {
  if (!haveShown_ || !renderer_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  renderer_->Draw(shown_, size_.x, size_.y);
  patch_->Hide();
}

void WebPlatform::WakeFromOutside() {
  outsideChange_ = true;
  creasely_loop_wake();
}

bool WebPlatform::OpenAudio(eng::AudioMixer& mixer) {
  StartAudioOnFirstGesture(mixer);
  return true;
}

}  // namespace web
