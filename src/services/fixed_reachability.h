// A reachability service that answers what it is told (headless runs, tests); reachable unless
// switched off.
#pragma once

#include "host/reachability.h"

namespace services {

class FixedReachability : public host::Reachability {
 public:
  bool IsInternetReachable() const override { return reachable_; }
  void SetReachable(bool reachable) {
    if (reachable == reachable_) return;
    reachable_ = reachable;
    NotifyChange();
  }

 private:
  bool reachable_ = true;
};

}  // namespace services
