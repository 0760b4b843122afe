// ServicesPump: the frame loop's hand for the local outside services that answer on the main
// thread, and the moment the push service starts.
//
// Each frame it delivers the social client's queued answers. Its first Start runs after the
// services start-up's (its object is made after GameServices'), which is when the push service
// is started: the token registration switch is then already set.
#pragma once

#include "engine/component.h"

namespace services {

class LocalPushMessaging;
class MemorySocialClient;

class ServicesPump : public eng::ComponentOf<ServicesPump> {
 public:
  void SetServices(MemorySocialClient* social, LocalPushMessaging* push) {
    social_ = social;
    push_ = push;
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  MemorySocialClient* social_ = nullptr;  // not owned
  LocalPushMessaging* push_ = nullptr;    // not owned
};

}  // namespace services
