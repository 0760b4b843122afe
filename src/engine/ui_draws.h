// The user-interface part of the render list: one UiDraw per image and text of the active
// widgets, in the order the hit test sees them (ui.h): canvases by sortingOrder, each walked
// depth-first, so later items are drawn on top.
//
//   eng::BuildWorldDraws(world, list);
//   eng::BuildUiDraws(world, list);     // replaces list.ui
//
// Colours carry everything that changes them: the graphic's colour, times its button's tint
// (normal, pressed or disabled), with the alpha of the enclosing canvas groups multiplied in.
// Fully transparent items and texts that cannot be drawn (empty, or no usable font) are left
// out. The items of behindWorld canvases come first and are counted in list.uiBehindWorld.
// Rects are screen pixels with the origin at the top left; an image with preserveAspect
// gets the fitted rect; a text's fontSize is in screen pixels.
#pragma once

namespace eng {

class World;
struct RenderList;

void BuildUiDraws(const World& world, RenderList& list);

}  // namespace eng
