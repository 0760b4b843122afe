// ShopCard: what a track card (Track) and a theme card (Themes) share. A card redraws from its
// status each time it becomes active after its first start, and its unlock button asks the
// rewarded flow (ShopRewards) under the card's placement; the reward runs OnUnlockRewarded.
// Each card says how it takes its index, reads its status and draws it.
#pragma once

#include "engine/component.h"

class ShopCard : public eng::Component {
 public:
  virtual void UpdateStatus() = 0;

 protected:
  void OnEnable() override {
    // The first activation draws from Start, once the card knows its index and status.
    if (_started) UpdateStatus();
  }
  // Asks for the reward under `placement`; OnUnlockRewarded runs when the player earns it,
  // unless the card is gone by then.
  void RequestUnlock(const char* placement);
  virtual void OnUnlockRewarded(int amount) = 0;

  bool _started = false;
};
