// PopupCredits: the game's licence and every third-party work the game is made with, each with
// its licence, from content/credits/credits.json; the full texts are installed beside the game
// and put on the web page, and the popup says where. The settings popup's Credits button opens it; the lines
// are written at the first opening, so a game that never shows its credits never reads the list. A list that
// cannot be read leaves one plain line and a warning.
//
//   PopupCredits& credits = BuildPopupCredits(canvas, textures, contentRoot);  // inactive
//   creditsButton.AddListener([&credits] { credits.Open(); });
#pragma once

#include <string>

#include "engine/component.h"

namespace eng {
class GameObject;
}  // namespace eng
namespace ui {
class Textures;
}

class PopupCredits : public eng::ComponentOf<PopupCredits> {
 public:
  std::string creditsFile;  // the list the lines are written from

  // Writes the lines the first time, then shows the popup.
  void Open();
  // The close control: hides the popup.
  void Close();

 private:
  bool _filled = false;
};

PopupCredits& BuildPopupCredits(eng::GameObject& canvas, const ui::Textures& textures,
                                const std::string& contentRoot);
