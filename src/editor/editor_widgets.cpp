/*
 * Passes everything on to the kit's pill button, then caps the size of its label; the returned
 * button is the one the kit made.
 */
#include "editor/editor_widgets.h"

#include <algorithm>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/text.h"

namespace editor {

eng::Button& Pill(eng::GameObject& parent, const std::string& name, const ui::Textures& textures,
                  const std::string& label, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                  glm::vec4 colour, glm::vec4 ink) {
  eng::Button& button =
      ui::PillButton(parent, name, textures, "", label, anchor, position, size, colour, ink);
  if (eng::GameObject* text = button.gameObject().FindChild("Label")) {
    // Only ever shrinks: a size of 64 becomes 50, while 32 stays 32.
    if (eng::Text* t = text->GetComponent<eng::Text>()) t->fontSize = std::min(t->fontSize, 50.0f);
  }
  return button;
}

}  // namespace editor
