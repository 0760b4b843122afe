// Haptics on the web: each pattern kind as a short vibration pattern through the browser's
// vibration interface (navigator.vibrate), where the browser has one and the device answers it;
// nothing at all where it has none (desktop browsers, iOS Safari): there is no fallback.
//
//   web::WebHaptics haptics;
//   host::SetCurrentHaptics(&haptics);
//
// The patterns are a few tens of milliseconds, felt as taps rather than buzzes: light 12 ms,
// medium 24 ms, success (warning kind) two short pulses, failure three. While the switch is
// off a request does nothing. A browser that refuses a vibration (no user gesture yet, page
// hidden) is not an error: vibrate() answers false and the game goes on.
#pragma once

#include "host/haptics.h"

namespace web {

class WebHaptics final : public host::Haptics {
 public:
  WebHaptics();
  void SetActive(bool active) override { active_ = active; }
  bool IsActive() const override { return active_; }
  void Play(host::HapticPattern pattern) override;
  // True when the browser has a vibration interface.
  bool CanVibrate() const { return canVibrate_; }

 private:
  bool active_ = true;
  bool canVibrate_ = false;
};

}  // namespace web
