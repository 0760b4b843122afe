#include "platform/web/web_region_patch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <webgl/webgl2.h>  // glGetBufferSubData, which WebGL 2 has and GLES 3 does not

#include "engine/render_list.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/renderer.h"

namespace {

// Beyond a sixteenth of the screen the readback saved is small against the patch's own upkeep.
constexpr long kMaxScreenShareDivisor = 16;

// Places the patch (created on first use, right after the canvas) over the canvas pixels
// (x, y, w, h), origin top left, and fills it with `rgba`, rows bottom first as GL reads them.
EM_JS(void, creasely_patch_show,
      (const char* selector, int x, int y, int w, int h, const uint8_t* rgba, int canvasWidth, int canvasHeight), {
        var canvas = document.querySelector(UTF8ToString(selector));
        if (!canvas) return;
        var patch = Module.creaselyPatch;
        if (!patch) {
          patch = Module.creaselyPatch = document.createElement("canvas");
          patch.setAttribute("aria-hidden", "true");
          patch.style.cssText = "position:absolute;pointer-events:none;margin:0;padding:0;border:0;display:none";
          canvas.after(patch);
        }
        if (patch.width !== w) patch.width = w;
        if (patch.height !== h) patch.height = h;
        var image = new ImageData(w, h);
        var row = w * 4;
        for (var r = 0; r < h; r++) {
          var from = rgba + (h - 1 - r) * row;
          image.data.set(HEAPU8.subarray(from, from + row), r * row);
        }
        patch.getContext("2d").putImageData(image, 0, 0);
        // Multiplied before divided: on the grid of whole CSS pixels the figures stay whole.
        var cw = canvas.clientWidth, ch = canvas.clientHeight;
        patch.style.left = (canvas.offsetLeft + x * cw / canvasWidth) + "px";
        patch.style.top = (canvas.offsetTop + y * ch / canvasHeight) + "px";
        patch.style.width = (w * cw / canvasWidth) + "px";
        patch.style.height = (h * ch / canvasHeight) + "px";
        patch.style.display = "block";
      });

EM_JS(void, creasely_patch_hide, (), {
  if (Module.creaselyPatch) Module.creaselyPatch.style.display = "none";
});

// Asks for creasely_patch_poll after `ms` milliseconds (one request at a time).
EM_JS(void, creasely_patch_poll_later, (int ms), {
  if (Module.creaselyPatchPoll) return;
  Module.creaselyPatchPoll = setTimeout(function() {
    Module.creaselyPatchPoll = 0;
    _creasely_patch_poll();
  }, ms);
});

web::RegionPatch* g_patch = nullptr;  // the page has one

// The canvas pixels that make one CSS pixel when that is a whole number (1, 2, 3), else 1. The
// patch's edges on that grid fall on whole CSS pixels, where the browser places it exactly; a
// patch at a fraction of a CSS pixel was shown a device pixel off its place.
int PixelsPerCssPixel(int canvasWidth, double cssWidth) {
  if (!(cssWidth > 0.0)) return 1;
  const double ratio = canvasWidth / cssWidth;
  const long whole = std::lround(ratio);
  return whole >= 1 && whole <= 8 && std::fabs(ratio - static_cast<double>(whole)) < 1e-3 ? static_cast<int>(whole) : 1;
}

// `area` grown outward to multiples of `grid`, within the frame.
eng::PixelRect OnGrid(const eng::PixelRect& area, int grid, int width, int height) {
  const int x0 = area.x / grid * grid, y0 = area.y / grid * grid;
  const int x1 = std::min(width, (area.x + area.width + grid - 1) / grid * grid);
  const int y1 = std::min(height, (area.y + area.height + grid - 1) / grid * grid);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void creasely_patch_poll() {
  if (g_patch) g_patch->Poll();
}

extern "C" EMSCRIPTEN_KEEPALIVE int creasely_patch_reading() { return g_patch && g_patch->reading() ? 1 : 0; }

namespace web {

eng::PixelRect Covering(const eng::PixelRect& a, const eng::PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

RegionPatch::RegionPatch(std::string canvasSelector) : canvas_(std::move(canvasSelector)) { g_patch = this; }

RegionPatch::~RegionPatch() {
  Hide();
  if (pack_) glDeleteBuffers(1, &pack_);
  if (g_patch == this) g_patch = nullptr;
}

bool RegionPatch::Show(eng::Renderer& renderer, const eng::RenderList& list, int width, int height,
                       const eng::PixelRect& region) {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
  const eng::PixelRect area =
      OnGrid(shown_ ? Covering(area_, region) : region, PixelsPerCssPixel(width, cssWidth), width, height);
  if (area.width <= 0 || area.height <= 0 ||
      static_cast<long>(area.width) * area.height * kMaxScreenShareDivisor > static_cast<long>(width) * height) {
    return false;
  }
  // A frame-sized target drawn under the area's scissor: a region-sized one with the frame's
  // viewport moved off its origin lost the large items crossing it (the background) in WebGL.
  target_.Bind(width, height);
  if (!target_.valid()) return false;
  renderer.Draw(list, width, height, &area);
  // Read into a buffer and taken from it once the GPU is done (Poll): a read straight into
  // memory would wait here for the whole frame's drawing to finish.
  if (!pack_) glGenBuffers(1, &pack_);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, pack_);
  glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(area.width) * area.height * 4, nullptr, GL_STREAM_READ);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(area.x, height - area.y - area.height, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (fence_) glDeleteSync(fence_);
  fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  reading_ = area;
  frameWidth_ = width;
  frameHeight_ = height;
  area_ = area;
  shown_ = true;
  creasely_patch_poll_later(0);
  return true;
}

void RegionPatch::Poll() {
  if (!fence_) return;
  const GLenum status = glClientWaitSync(fence_, 0, 0);
  if (status == GL_TIMEOUT_EXPIRED) {
    creasely_patch_poll_later(2);
    return;
  }
  glDeleteSync(fence_);
  fence_ = nullptr;
  if (status == GL_WAIT_FAILED) return;  // the context is gone; the next frame draws whole
  pixels_.resize(static_cast<size_t>(reading_.width) * static_cast<size_t>(reading_.height) * 4);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, pack_);
  glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(pixels_.size()), pixels_.data());
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  creasely_patch_show(canvas_.c_str(), reading_.x, reading_.y, reading_.width, reading_.height, pixels_.data(),
                      frameWidth_, frameHeight_);
}

void RegionPatch::Hide() {
  if (fence_) glDeleteSync(fence_);  // a read still on its way is not shown
  fence_ = nullptr;
  if (!shown_) return;
  creasely_patch_hide();
  shown_ = false;
}

}  // namespace web
