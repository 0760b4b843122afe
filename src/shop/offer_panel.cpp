#include "shop/offer_panel.h"

#include "engine/button.h"
#include "shop/shop_rewards.h"

void OfferPanel::BindUnlock() {
  if (eng::Button* take = unlockButton.get()) {
    take->AddListener([self = eng::Ref<OfferPanel>(this)] {
      if (OfferPanel* panel = self.get()) panel->ShowAdsReward();
    });
  }
}

void OfferPanel::RequestReward(const char* placement) {
  ShopRewards::Request(placement, [self = eng::Ref<OfferPanel>(this)](int amount) {
    if (OfferPanel* panel = self.get()) panel->OnRewarded(amount);
  });
}
