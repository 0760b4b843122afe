// OfferPanel: what the two offers of new content (NewMusicPanel, NewThemesPanel) share. At its
// start a panel binds its unlock control to ShowAdsReward; taking the offer asks the rewarded
// flow (ShopRewards) under the panel's placement, and the reward runs the panel's OnRewarded.
// Each offer says what it reveals, what taking it does and how it closes.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class Button;
}

class OfferPanel : public eng::Component {
 public:
  eng::Ref<eng::Button> unlockButton;

  void VisitRefs(eng::RefVisitor& visitor) override { visitor.Visit(unlockButton); }

 protected:
  // The unlock control's press runs ShowAdsReward (bound once, at the panel's start).
  void BindUnlock();
  // Asks for the reward under `placement`; OnRewarded runs when the player earns it, unless the
  // panel is gone by then.
  void RequestReward(const char* placement);

  virtual void ShowAdsReward() = 0;
  virtual void OnRewarded(int amount) = 0;
};
