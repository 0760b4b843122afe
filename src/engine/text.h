// Text: a line or a few lines of UTF-8 text drawn with the default font (font_atlas.h).
//
//   auto& label = object.AddComponent<eng::Text>();
//   label.text = "Level 12";
//   label.fontSize = 72.0f;                    // canvas units, ascender to descender
//   label.alignment = eng::TextAlign::Left;    // in the rect; lines are centred vertically
//
// Not a press target by default, so a label on a button lets the press reach the button.
// Lines break at '\n' only. With no usable font the text is not drawn.
#pragma once

#include <string>

#include "engine/font_atlas.h"
#include "engine/ui.h"

namespace eng {

class Text : public ComponentOf<Text, Graphic> {
 public:
  Text() {
    SetKind(ComponentKind::Text);
    raycastTarget = false;
    color = {0.196f, 0.196f, 0.196f, 1.0f};
  }

  std::string text;
  float fontSize = 32.0f;
  TextAlign alignment = TextAlign::Center;
};

// Kind tags (component.h).
template <>
struct ComponentKindOf<Text> {
  static constexpr ComponentKind value = ComponentKind::Text;
};

}  // namespace eng
