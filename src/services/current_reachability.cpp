#include "host/reachability.h"
#include "services/switchable_reachability.h"

namespace host {
namespace {
Reachability* g_reachability = nullptr;
}

Reachability& CurrentReachability() {
  static services::SwitchableReachability fallback;
  return g_reachability ? *g_reachability : fallback;
}

void SetCurrentReachability(Reachability* reachability) {
  g_reachability = reachability;
}

}  // namespace host
