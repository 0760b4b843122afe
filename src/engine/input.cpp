/*
 * Records events so that a down and an up arriving within one frame both stay readable until
 * EndFrame, which leaves held_, pointer_ and pressAt_ as they are.
 */
#include "engine/input.h"

#include <algorithm>

namespace eng {

void Input::PointerDown(glm::vec2 screen) {
  pointer_ = screen;
  pressAt_ = screen;
  held_ = true;
  wentDown_ = true;
}

void Input::PointerUp(glm::vec2 screen) {
  pointer_ = screen;
  held_ = false;
  wentUp_ = true;
}

bool Input::GetKeyDown(Key key) const {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void Input::EndFrame() {
  wentDown_ = false;
  wentUp_ = false;
  keysDown_.clear();
}

}  // namespace eng
