// The haptics service the game reaches: a global on/off switch and four pattern kinds. A play
// request asks for no fallback to a plain vibration and no controller rumble; while the switch is
// off, a request does nothing.
#pragma once

namespace host {

enum class HapticPattern { LightImpact, MediumImpact, Failure, Warning, Success };

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void SetActive(bool active) = 0;
  virtual bool IsActive() const = 0;
  virtual void Play(HapticPattern pattern) = 0;
};

// The service the game uses; the application installs the platform's one at start. When none is
// installed, a silent one that keeps the switch is used.
Haptics& CurrentHaptics();
void SetCurrentHaptics(Haptics* haptics);

}  // namespace host
