// Pointer and key state for one frame. The platform writes events before the frame runs; the
// frame reads them; the edges (went down, went up, keys pressed) clear at the end of the frame.
// Mouse and touch are one pointer. Screen coordinates are pixels, origin at the top left.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace eng {

enum class Key { Space, Escape, Enter, Left, Right, Up, Down, Tab, TabBack, Unknown };

class Input {
 public:
  void PointerDown(glm::vec2 screen);
  void PointerMove(glm::vec2 screen) { pointer_ = screen; }
  void PointerUp(glm::vec2 screen);
  void KeyDown(Key key) { keysDown_.push_back(key); }

  glm::vec2 pointerPosition() const { return pointer_; }
  bool pointerHeld() const { return held_; }
  bool pointerWentDown() const { return wentDown_; }
  bool pointerWentUp() const { return wentUp_; }
  glm::vec2 pressPosition() const { return pressAt_; }
  bool GetKeyDown(Key key) const;
  bool HasEvents() const { return wentDown_ || wentUp_ || !keysDown_.empty(); }

  void EndFrame();

 private:
  glm::vec2 pointer_{0.0f};
  glm::vec2 pressAt_{0.0f};
  bool held_ = false;
  bool wentDown_ = false;
  bool wentUp_ = false;
  std::vector<Key> keysDown_;
};

}  // namespace eng
