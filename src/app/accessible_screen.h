// The game screen as a screen reader meets it: its controls, each with a name in the player's
// language, and the moments worth saying aloud. The web page mirrors the controls as real
// buttons over the canvas and speaks the announcements through a live region
// (web_accessibility.cpp); any host can use the same.
//
//   for (const auto& c : app::AccessibleControls(world)) AddButton(c.label, c.rect);
//   app::Announcer announcer;
//   for (const std::string& line : announcer.Poll(world)) Say(line);   // after each frame
//
// The controls are the buttons a press can reach now (the key focus's, so a popup's backdrop
// hides what lies under it), named by their label, or for an icon by what it does.
// Announcements: the level label when it changes, each fold and unfold, a win, and the texts of
// each popup, panel or offer as it opens.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/rect.h"

namespace eng {
class World;
}  // namespace eng

namespace app {

struct AccessibleControl {
  eng::ObjectId object;
  std::string label;
  eng::Rect rect;  // screen pixels
};

std::vector<AccessibleControl> AccessibleControls(const eng::World& world);
// Presses a control as a finger would (a tap at its centre, in the next frame).
void PressAccessibleControl(eng::World& world, const AccessibleControl& control);

class Announcer {
 public:
  std::vector<std::string> Poll(const eng::World& world);

 private:
  std::string level_;
  size_t folds_ = 0;
  bool passed_ = false;
  std::vector<std::string> open_;  // the names of the popups open at the last poll
};

}  // namespace app
