// HapticManager: the four haptic patterns of the puzzle's events, behind the haptics switch.
// The switch lives in the haptics service; this component keeps it equal to the saved one.
#pragma once

#include "engine/component.h"

class HapticManager : public eng::ComponentOf<HapticManager> {
 public:
  void HapticLight();
  void HapticMedium();
  void HapticFailure();
  // The service's warning pattern, not its success pattern.
  void HapticSuccess();
  void HapticToggle();
  bool IsHapticEnabled() const { return _hapticEnable; }

 protected:
  void Start() override;

 private:
  bool _hapticEnable = true;
};
