// A small 2D canvas laid over the game's WebGL canvas that shows a changed region of the frame,
// so the WebGL canvas itself stays untouched while only that region changes.
//
//   web::RegionPatch patch("#canvas");
//   if (!patch.Show(renderer, list, width, height, region)) redraw the canvas;
//   patch.Hide();   // after the canvas was drawn again: it shows everything itself
//
// Why: a browser that composites in software (no GPU compositing, as headless Chromium here)
// reads every changed WebGL canvas back whole for each frame it shows, about 12 MB for a
// phone's screen at device pixel ratio 3. The spectrum indicator's bars, moving while music
// plays and nothing else does, would cost that readback each step; drawn into the patch they
// cost a readback of their own few thousand pixels. The patch keeps the union of the regions
// shown since it was last hidden, so it always covers everything the canvas shows out of date.
// The region is read into a pixel buffer and shown once the GPU has finished it (a fence the
// page's timer polls), so the frame does not wait for the drawing; until then the page shows the
// patch's last pixels, a step behind for a few milliseconds.
// It takes no pointer events and is hidden from assistive technology.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render_damage.h"
#include "platform/gl/frame_target.h"
#include "platform/gl/gl_api.h"

namespace eng {
class Renderer;
struct RenderList;
}  // namespace eng

namespace web {

// The smallest rectangle holding both.
eng::PixelRect Covering(const eng::PixelRect& a, const eng::PixelRect& b);

class RegionPatch {
 public:
  explicit RegionPatch(std::string canvasSelector);
  ~RegionPatch();
  RegionPatch(const RegionPatch&) = delete;
  RegionPatch& operator=(const RegionPatch&) = delete;

  // Draws the list's frame (width x height) inside the region, plus what the patch already
  // covers, and shows it over the canvas. False, with nothing shown, when that area is larger
  // than a patch is worth or cannot be drawn offscreen: then the caller redraws the canvas.
  bool Show(eng::Renderer& renderer, const eng::RenderList& list, int width, int height,
            const eng::PixelRect& region);
  void Hide();
  // Shows the pixels of the last Show once the GPU has them (the page's timer calls it).
  void Poll();
  bool shown() const { return shown_; }
  bool reading() const { return fence_ != nullptr; }    // the last Show's pixels are on their way
  const eng::PixelRect& area() const { return area_; }  // what it covers while shown

 private:
  std::string canvas_;
  eng::FrameTarget target_;
  GLuint pack_ = 0;  // the pixel buffer the region is read into
  GLsync fence_ = nullptr;
  eng::PixelRect reading_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  std::vector<uint8_t> pixels_;
  eng::PixelRect area_;
  bool shown_ = false;
};

}  // namespace web
