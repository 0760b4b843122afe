/*
 * Turns a press and a later release into a click. OnPress arms the button, Update waits for the
 * pointer to lift and then calls Click, which runs a copy of the listeners.
 */
#include "engine/button.h"

#include "engine/game_object.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace eng {

void Button::AddListener(std::function<void()> listener) {
  if (listener) listeners_.list.push_back(std::move(listener));
}

void Button::RemoveAllListeners() {
  listeners_.list.clear();
}

bool Button::IsInteractable() const {
  if (!interactable) return false;
  // The walk starts at the button's own object, so a group beside the button counts too.
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
      if (group->enabled() && !group->interactable) return false;
    }
  }
  return true;
}

glm::vec4 Button::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void Button::Click() {
  if (!IsInteractable()) return;
  // A copy: a listener may add or remove listeners, or rebuild the panel that holds the button.
  const std::vector<std::function<void()>> listeners = listeners_.list;
  for (const auto& listener : listeners) listener();
}

void Button::OnPress() {
  pressed_ = IsInteractable();
}

void Button::Update() {
  if (!pressed_) return;
  const Input& input = world().input();
  if (input.pointerHeld()) return;
  // Cleared before Click, so listeners already see the button as released.
  pressed_ = false;
  // Click checks interactability again, so a button disabled while held does not fire.
  if (world().ui().ButtonAt(input.pointerPosition()) == this) Click();
}

}  // namespace eng
