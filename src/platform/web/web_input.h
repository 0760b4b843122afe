// Pointer and keys on the web: mouse, touch and pen arrive as the browser's pointer events on
// the canvas (the primary pointer only, so a second finger neither presses nor moves), keys as
// keydown on the window. Listeners queue the events in JavaScript; the frame drains the queue
// into the world's input before it runs, so events are applied on the frame's own schedule.
//
//   web::InstallInputListeners("#canvas");
//   web::DrainInput(world.input());           // at the start of each frame
//
// Positions are canvas drawable pixels (CSS pixels times the canvas's backing scale), origin at
// the top left, the space the camera and the UI hit test use. A second press queued in the same
// frame waits for the next frame, so two quick taps are two presses and never merge into one.
#pragma once

#include <string_view>

#include "engine/input.h"

namespace web {

void InstallInputListeners(const char* canvasSelector);
// Applies queued events; returns whether any was applied.
bool DrainInput(eng::Input& input);

// The engine key for a KeyboardEvent.code ("Space", "ArrowLeft", ...); Unknown for others.
eng::Key KeyFromDomCode(std::string_view code);

}  // namespace web
