/*
 * Turns SDL mouse, touch, keyboard and controller button events into pointer and key calls on the
 * engine's input. ApplySdlEvent chooses by event type, converts positions through PointerSpace and
 * keys through the two lookup functions, and returns false with the input untouched for an event
 * it does not use. Nothing is remembered between events, so the caller has to pass a PointerSpace
 * that matches the present window and drawable sizes.
 */
#include "platform/desktop/sdl_input.h"

#include <algorithm>

namespace eng {

glm::vec2 PointerSpace::FromWindow(float x, float y) const {
  // A window 540 wide with a drawable 1080 wide gives a scale of 2, so x = 100 becomes 200. The
  // lower bound of 1 avoids a division by zero when the window size is 0.
  const float sx = static_cast<float>(drawable.x) / static_cast<float>(std::max(window.x, 1));
  const float sy = static_cast<float>(drawable.y) / static_cast<float>(std::max(window.y, 1));
  return {x * sx, y * sy};
}

glm::vec2 PointerSpace::FromTouch(float fx, float fy) const {
  // The window size plays no part here: 0.25 across a drawable 1080 pixels wide is 270.
  return {fx * static_cast<float>(drawable.x), fy * static_cast<float>(drawable.y)};
}

Key KeyFromSdl(SDL_Keycode key) {
  switch (key) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_TAB:
      return Key::Tab;
    default:
      return Key::Unknown;
  }
}

Key KeyFromControllerButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Enter;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Key::TabBack;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Key::Tab;
    default:
      return Key::Unknown;
  }
}

bool ApplySdlEvent(const SDL_Event& event, const PointerSpace& space, Input& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports each touch as a mouse event; the finger events below carry it.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      const glm::vec2 p =
          space.FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input.PointerDown(p);
      } else {
        input.PointerUp(p);
      }
      return true;
    }
    // Motion is passed on whether or not a button is held; telling a drag from a hover is left to
    // the receiver.
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      input.PointerMove(
          space.FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return true;
    case SDL_FINGERDOWN:
      input.PointerDown(space.FromTouch(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERUP:
      input.PointerUp(space.FromTouch(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      input.PointerMove(space.FromTouch(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_KEYDOWN: {
      // A held key makes SDL send further key-down events marked as repeats; dropping them makes
      // one hold count as one press.
      if (event.key.repeat) return false;
      Key key = KeyFromSdl(event.key.keysym.sym);
      if (key == Key::Unknown) return false;
      // KeyFromSdl sees the key code without its modifiers, so Shift is applied here. KMOD_SHIFT
      // covers both the left and the right Shift key.
      if (key == Key::Tab && (event.key.keysym.mod & KMOD_SHIFT)) key = Key::TabBack;
      input.KeyDown(key);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
      const Key key = KeyFromControllerButton(event.cbutton.button);
      if (key == Key::Unknown) return false;
      input.KeyDown(key);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace eng
