/*
 * Wires the unlock button to ShowAdsReward; a press after the panel is gone does nothing.
 */
#include "shop/offer_panel.h"

#include "engine/button.h"

void OfferPanel::BindUnlock() {
  if (eng::Button* take = unlockButton.get()) {
    take->AddListener([self = eng::Ref<OfferPanel>(this)] {
      if (OfferPanel* panel = self.get()) panel->ShowAdsReward();
    });
  }
}
