#include "app/outside_wake.h"

#include "engine/platform.h"
#include "host/reachability.h"

namespace app {

OutsideWake::OutsideWake(const HostServices& services, eng::Platform& platform) : services_(services) {
  // The URL opener and haptics only act when asked; reachability is the state that changes
  // by itself.
  if (services_.reachability)
    services_.reachability->SetChangeListener([&platform] { platform.WakeFromOutside(); });
}

OutsideWake::~OutsideWake() {
  if (services_.reachability) services_.reachability->SetChangeListener(nullptr);
}

}  // namespace app
