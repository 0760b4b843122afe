#include "platform/web/web_region_patch.h"

#include <algorithm>
#include <utility>

#include <emscripten/emscripten.h>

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
        var sx = canvas.clientWidth / canvasWidth, sy = canvas.clientHeight / canvasHeight;
        patch.style.left = (canvas.offsetLeft + x * sx) + "px";
        patch.style.top = (canvas.offsetTop + y * sy) + "px";
        patch.style.width = (w * sx) + "px";
        patch.style.height = (h * sy) + "px";
        patch.style.display = "block";
      });

EM_JS(void, creasely_patch_hide, (), {
  if (Module.creaselyPatch) Module.creaselyPatch.style.display = "none";
});

}  // namespace

namespace web {

eng::PixelRect Covering(const eng::PixelRect& a, const eng::PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

RegionPatch::RegionPatch(std::string canvasSelector) : canvas_(std::move(canvasSelector)) {}

RegionPatch::~RegionPatch() { Hide(); }

bool RegionPatch::Show(eng::Renderer& renderer, const eng::RenderList& list, int width, int height,
                       const eng::PixelRect& region) {
  const eng::PixelRect area = shown_ ? Covering(area_, region) : region;
  if (area.width <= 0 || area.height <= 0 ||
      static_cast<long>(area.width) * area.height * kMaxScreenShareDivisor > static_cast<long>(width) * height) {
    return false;
  }
  // A frame-sized target drawn under the area's scissor: a region-sized one with the frame's
  // viewport moved off its origin lost the large items crossing it (the background) in WebGL.
  target_.Bind(width, height);
  if (!target_.valid()) return false;
  renderer.Draw(list, width, height, &area);
  pixels_.resize(static_cast<size_t>(area.width) * static_cast<size_t>(area.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(area.x, height - area.y - area.height, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels_.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  creasely_patch_show(canvas_.c_str(), area.x, area.y, area.width, area.height, pixels_.data(), width, height);
  area_ = area;
  shown_ = true;
  return true;
}

void RegionPatch::Hide() {
  if (!shown_) return;
  creasely_patch_hide();
  shown_ = false;
}

}  // namespace web
