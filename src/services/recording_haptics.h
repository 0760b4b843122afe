// A haptics service for machines without a vibration motor (desktop, headless, tests): it keeps
// the global switch and records the patterns that would have played, so the game's feedback can
// be checked.
#pragma once

#include <vector>

#include "host/haptics.h"

namespace services {

class RecordingHaptics : public host::Haptics {
 public:
  void SetActive(bool active) override { active_ = active; }
  bool IsActive() const override { return active_; }
  void Play(host::HapticPattern pattern) override {
    if (active_) played_.push_back(pattern);
  }
  const std::vector<host::HapticPattern>& played() const { return played_; }
  void Clear() { played_.clear(); }

 private:
  bool active_ = true;
  std::vector<host::HapticPattern> played_;
};

}  // namespace services
