// PopupWarning: a small dialog with one line of text, opened through UIManager::ShowPopupWarning
// (the ad layer tells the player that a rewarded ad cannot be shown). Its close control, bound
// in the scene, calls Close; a later warning replaces the text of an open one.
//
//   PopupWarning& warning = BuildPopupWarning(canvas, textures);   // inactive until opened
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng
namespace ui {
class Textures;
}

class PopupWarning : public eng::ComponentOf<PopupWarning> {
 public:
  eng::Ref<eng::Text> warningText;

  void SetWarningText(const std::string& text);
  // The close control: hides the popup.
  void Close();

  void VisitRefs(eng::RefVisitor& visitor) override { visitor.Visit(warningText); }
};

// The popup over its dim backdrop with an empty line of text; "OK" and the close control close it.
PopupWarning& BuildPopupWarning(eng::GameObject& canvas, const ui::Textures& textures);
