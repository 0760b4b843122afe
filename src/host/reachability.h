// Internet reachability as the host reports it. The answer is cached by the service, so asking
// it every frame costs nothing and never waits on the network.
//
// A change of the answer is an outside event, like input: the service tells its change listener
// (on whatever thread noticed it), and the application points that listener at the frame loop's
// wake (eng::Platform::WakeFromOutside), so a game at rest sees the change at once instead of at
// the player's next touch.
#pragma once

#include <functional>
#include <mutex>

namespace host {

class Reachability {
 public:
  virtual ~Reachability() = default;
  // False when the host has no network of any kind.
  virtual bool IsInternetReachable() const = 0;

  // Called after each change of IsInternetReachable's answer, from any thread; null for none.
  void SetChangeListener(std::function<void()> listener);

 protected:
  // A service calls this once its new answer is readable.
  void NotifyChange() const;

 private:
  mutable std::mutex listenerMutex_;  // the desktop's service notifies from its own thread
  std::function<void()> listener_;
};

// The service the game uses; the application installs the platform's one at start. When none is
// installed, a fixed one that answers "reachable" is used (tests can switch it off).
Reachability& CurrentReachability();
void SetCurrentReachability(Reachability* reachability);

}  // namespace host
