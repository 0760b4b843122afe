// ShopCard: what a track card (Track) and a theme card (Themes) share: a card redraws from its
// status each time it becomes active after its first start. Each card says how it takes its
// index, reads its status, draws it and unlocks (at once, when its unlock button is pressed).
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

  bool _started = false;
};
