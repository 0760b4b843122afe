// Text: a line or a few lines of UTF-8 text drawn with the default font (font_atlas.h).
//
//   auto& label = object.AddComponent<eng::Text>();
//   label.text = "Level 12";
//   label.fontSize = 72.0f;                    // canvas units, ascender to descender
//   label.alignment = eng::TextAlign::Left;    // in the rect; lines are centred vertically
//
// Not a press target by default, so a label on a button lets the press reach the button.
// Lines break at '\n' only. With no usable font the text is not drawn.
//
// Every text is drawn TextScale() times its size (the player's text size), and a text that
// would overflow its rect at that size is drawn smaller, as large as fits (FitTextPixels).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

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
  // Lines also break where the rect is too narrow: after a space, or between two East Asian
  // characters (not before closing punctuation), so a long sentence takes more lines.
  bool wrap = false;
};

// The player's text size, 1 by default: every text is drawn this many times its fontSize.
float TextScale();
void SetTextScale(float scale);  // values that are not finite or not in [0.5, 3] read as 1

// `pixels`, or the largest size below it at which `text` fits in `box` (screen pixels).
float FitTextPixels(const FontAtlas& font, std::string_view text, float pixels, glm::vec2 box);
// `text` with a line break added wherever a line would be wider than `width` at `pixels`.
std::string WrapText(const FontAtlas& font, std::string_view text, float pixels, float width);

// What a Text draws in a box: its lines (wrapped when it wraps) and the size they fit at.
struct LaidText {
  std::string text;
  float pixels = 0.0f;
};
LaidText LayOutText(const FontAtlas& font, const Text& text, float pixels, glm::vec2 box);

// Kind tags (component.h).
template <>
struct ComponentKindOf<Text> {
  static constexpr ComponentKind value = ComponentKind::Text;
};

}  // namespace eng
