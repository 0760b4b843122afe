// Wakes the frame loop on a change of outside state that the game reads. A loop at rest sleeps
// until input or a timed wait; the host's services change state on their own (the network comes
// and goes), and what shows that state (the no-internet popup) must follow within a frame, not
// at the player's next touch. Every entry point makes one of these after it opened its platform,
// for the services it composed the game with.
//
//   std::unique_ptr<eng::DesktopPlatform> platform = eng::DesktopPlatform::Open(config);
//   app::OutsideWake wake(composition.services, *platform);   // dies before the platform
//
// It connects each service's change listener to Platform::WakeFromOutside, and disconnects on
// destruction (waiting for a call in progress on a service's thread).
#pragma once

#include "app/compose_game.h"

namespace eng {
class Platform;
}

namespace app {

class OutsideWake {
 public:
  OutsideWake(const HostServices& services, eng::Platform& platform);
  ~OutsideWake();
  OutsideWake(const OutsideWake&) = delete;
  OutsideWake& operator=(const OutsideWake&) = delete;

 private:
  HostServices services_;
};

}  // namespace app
