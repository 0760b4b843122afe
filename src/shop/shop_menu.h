// ShopMenu: the shop dialog's open and close animation.
//
//   ShopMenu& menu = dialog.AddComponent<ShopMenu>();
//   menu.box = boxObject;          // the panel that slides in and out
//   menu.background = dimGroup;    // the canvas group of the dim backdrop
//   dialog.SetActive(true);        // opens: dim fades in, the box slides in from the bottom left
//   menu.CloseDialog();            // fades out, slides away, then deactivates the dialog
//
// Opening: the backdrop's alpha goes 0 -> 1 in 0.25 s; the box jumps to (-W, -H) and its local
// x and y each ease out exponentially to 0 over 0.25 s after 0.1 s. Closing: the alpha goes to
// 0 in 0.25 s and the box's world position eases to (-W, -(H div 2)) in 0.25 s, whose end
// deactivates the dialog. W and H are the screen's size in pixels, read at each step, and used
// as they are for the box's position (in canvas units, which equal pixels at 1080 x 1920).
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class CanvasGroup;
}

class ShopMenu : public eng::ComponentOf<ShopMenu> {
 public:
  static constexpr float FADE_SECONDS = 0.25f;
  static constexpr float SLIDE_SECONDS = 0.25f;
  static constexpr float SLIDE_DELAY_SECONDS = 0.1f;

  eng::ObjectRef box;
  eng::Ref<eng::CanvasGroup> background;

  void CloseDialog();
  void OnComplete();

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void OnEnable() override;
};
