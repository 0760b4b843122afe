/*
 * Keeps the haptics switch the same in three places: this component, the haptics service and the
 * saved state. Start loads it, and HapticToggle changes all three.
 */
#include "settings/haptic_manager.h"

#include "host/haptics.h"
#include "settings/save_load_manager.h"

void HapticManager::Start() {
  _hapticEnable = SaveLoadManager::LoadHapticEnable();
  host::CurrentHaptics().SetActive(_hapticEnable);
}

void HapticManager::HapticLight() {
  host::CurrentHaptics().Play(host::HapticPattern::LightImpact);
}
void HapticManager::HapticMedium() {
  host::CurrentHaptics().Play(host::HapticPattern::MediumImpact);
}
void HapticManager::HapticFailure() {
  host::CurrentHaptics().Play(host::HapticPattern::Failure);
}
void HapticManager::HapticSuccess() {
  host::CurrentHaptics().Play(host::HapticPattern::Warning);
}

void HapticManager::HapticToggle() {
  _hapticEnable = !_hapticEnable;
  host::CurrentHaptics().SetActive(_hapticEnable);
  SaveLoadManager::SaveHapticEnable(_hapticEnable);
  // Comes after SetActive, so the pulse is requested under the new setting.
  HapticLight();
}
