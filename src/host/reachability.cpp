#include "host/reachability.h"

#include <utility>

namespace host {

void Reachability::SetChangeListener(std::function<void()> listener) {
  std::lock_guard lock(listenerMutex_);
  listener_ = std::move(listener);
}

void Reachability::NotifyChange() const {
  // Held while calling, so a listener being cleared (the loop going away) waits for a call in
  // progress to end.
  std::lock_guard lock(listenerMutex_);
  if (listener_) listener_();
}

}  // namespace host
