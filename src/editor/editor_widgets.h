// What the editor's bars and its My levels panel are made of: the anchors they hang from and
// the kit's pill button with its label held to the editor's size (its labels are long in some
// languages, and the bars hold three pills a row).
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "common/ui_kit.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace editor {

inline constexpr glm::vec2 kTopAnchor{0.5f, 1.0f};
inline constexpr glm::vec2 kBottomAnchor{0.5f, 0.0f};

eng::Button& Pill(eng::GameObject& parent, const std::string& name, const ui::Textures& textures,
                  const std::string& label, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                  glm::vec4 colour = ui::kCard, glm::vec4 ink = ui::kInk);

}  // namespace editor
