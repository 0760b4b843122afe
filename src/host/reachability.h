// Internet reachability as the host reports it. The answer is cached by the service, so asking
// it every frame costs nothing and never waits on the network.
#pragma once

namespace host {

class Reachability {
 public:
  virtual ~Reachability() = default;
  // False when the host has no network of any kind.
  virtual bool IsInternetReachable() const = 0;
};

// The service the game uses; the application installs the platform's one at start. When none is
// installed, a fixed one that answers "reachable" is used (tests can switch it off).
Reachability& CurrentReachability();
void SetCurrentReachability(Reachability* reachability);

}  // namespace host
