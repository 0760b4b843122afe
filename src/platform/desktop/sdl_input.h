// SDL events into the engine's input state. Mouse and touch are the one pointer; positions are
// drawable pixels (what the renderer and the camera use), so on a high-DPI screen a window
// point is scaled by drawable size / window size, and a touch (given as 0..1 fractions of the
// window) by the drawable size. Shift+Tab is Key::TabBack; a game controller's buttons come as
// keys (KeyFromControllerButton).
//
//   eng::PointerSpace space{windowSize, drawableSize};
//   while (SDL_PollEvent(&e)) eng::ApplySdlEvent(e, space, world.input());
#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

#include "engine/input.h"

namespace eng {

struct PointerSpace {
  glm::ivec2 window{1, 1};    // SDL window size in screen coordinates
  glm::ivec2 drawable{1, 1};  // the GL drawable in pixels

  glm::vec2 FromWindow(float x, float y) const;
  glm::vec2 FromTouch(float fx, float fy) const;
};

Key KeyFromSdl(SDL_Keycode key);
// A game controller's buttons play as keys: the D-pad as the arrows, A as Enter, B as Escape,
// the shoulder buttons as Shift+Tab and Tab.
Key KeyFromControllerButton(Uint8 button);

// True when the event was pointer or key input for the game (it then went into `input`).
bool ApplySdlEvent(const SDL_Event& event, const PointerSpace& space, Input& input);

}  // namespace eng
