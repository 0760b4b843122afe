// What changed between the frame on screen and the next one, in screen pixels, so a platform
// whose framebuffer keeps its pixels between frames redraws only that region: a spectrum
// indicator's bars rising and falling while the rest of the screen rests cost the few hundred
// pixels they cover, not a whole frame.
//
//   eng::Damage damage = eng::ChangedRegion(shown, next);
//   switch (damage.kind) {
//     case eng::Damage::Kind::None:   break;                        // the same picture
//     case eng::Damage::Kind::Region: draw everything clipped to damage.region;
//     case eng::Damage::Kind::Whole:  draw everything;
//   }
//
// User-interface images are compared item by item: the region covers the old and the new
// rectangle of each image that changed (its place, size, colour or texture), grown to whole
// pixels and clamped to the screen. Anything else that differs asks for a whole redraw: the
// world's items or masks, the camera, the clear colour, the screen size, a text (its glyphs may
// reach past its rectangle), or the number or the kinds of the UI items. A region larger than
// half the screen is drawn whole as well, since clipping would save little.
// Drawing the whole list clipped to the region gives the pixels a whole redraw would: every item
// is drawn in the same order, and the pixels outside the region did not change.
#pragma once

#include "engine/render_list.h"

namespace eng {

// Whole pixels, origin at the top left, as the render list's UI rectangles.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Damage {
  enum class Kind { None, Region, Whole };
  Kind kind = Kind::Whole;
  PixelRect region;  // Kind::Region only
};

Damage ChangedRegion(const RenderList& shown, const RenderList& next);

}  // namespace eng
