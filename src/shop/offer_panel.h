// OfferPanel: what the two offers of new content (NewMusicPanel, NewThemesPanel) share. At its
// start a panel binds its unlock control to ShowAdsReward, which takes the offer at once (no
// video first, so an offer can be taken offline). Each offer says what it reveals, what taking
// it does and how it closes.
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

  virtual void ShowAdsReward() = 0;
};
