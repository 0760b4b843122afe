// Button: runs its click listeners when the player taps it.
//
//   auto& ok = world.CreateObject("Ok", &panel);
//   ok.AddComponent<eng::RectTransform>().sizeDelta = {300, 120};
//   ok.AddComponent<eng::Image>();                       // the look and the press target
//   ok.AddComponent<eng::Button>().AddListener([&] { popup.SetActive(false); });
//
// A click is a press that goes down on the button and comes up over it, as a phone player
// expects: a finger that slides off before lifting cancels, one that slides back on clicks.
// A tap whose press and release fall in the same frame clicks in that frame's update step.
// A button clicks only while interactable: its own flag is set and no enclosing canvas group
// has interactable false. An inert button still takes the press, so nothing under it does.
//
// Looks: the graphics on the button's own object are drawn tinted by normalColor, by
// pressedColor while held down, and by disabledColor while not interactable (ui_draws.h).
//
// Copies made by template instancing start with no listeners (a listener captures the
// original's objects); wire copies after instancing or from a component's Awake.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/component.h"

namespace eng {

class Button : public ComponentOf<Button> {
 public:
  Button() { SetKind(ComponentKind::Button); }
  bool interactable = true;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void AddListener(std::function<void()> listener);
  void RemoveAllListeners();
  size_t listenerCount() const { return listeners_.list.size(); }

  // Its own flag and every enabled canvas group above it.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  // The tint its look is drawn with now.
  glm::vec4 CurrentTint() const;
  // Runs the listeners in the order they were added, when interactable (a completed tap calls
  // this; so may a keyboard shortcut). Listeners added during the click run from the next one.
  void Click();

 protected:
  void OnPress() override;
  void Update() override;
  void OnDisable() override { pressed_ = false; }

 private:
  // Listeners are not copied with the component (see the top of this file).
  struct Listeners {
    std::vector<std::function<void()>> list;
    Listeners() = default;
    Listeners(const Listeners&) {}
    Listeners& operator=(const Listeners&) = delete;
  };
  Listeners listeners_;
  bool pressed_ = false;
};

// Kind tags (component.h).
template <>
struct ComponentKindOf<Button> {
  static constexpr ComponentKind value = ComponentKind::Button;
};

}  // namespace eng
