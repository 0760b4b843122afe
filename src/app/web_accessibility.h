// The page a screen reader can use: the game's controls mirrored as real, labelled buttons
// over the canvas, and a live region that speaks the announcements (accessible_screen.h).
// Built for the web only.
//
//   app::WebAccessibility a11y;
//   a11y.Install("#canvas");                  // once, after the canvas exists
//   a11y.AfterFrame(world);                   // after every frame
//
// A mirrored button does what its canvas control does: its click is a tap at the control's
// centre, queued with the page's other input. The buttons are invisible (the canvas shows the
// controls) but focusable and named, and take no pointer input (touch and mouse reach the canvas
// as before); they follow the controls as screens open and close.
#pragma once

#include <string>
#include <vector>

#include "app/accessible_screen.h"

namespace eng {
class World;
}  // namespace eng

namespace app {

class WebAccessibility {
 public:
  void Install(const char* canvasSelector);
  void AfterFrame(const eng::World& world);

 private:
  Announcer announcer_;
  std::string synced_;  // the controls last sent to the page
};

}  // namespace app
