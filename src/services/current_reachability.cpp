#include "host/reachability.h"
#include "services/fixed_reachability.h"

namespace host {
namespace {
Reachability* g_reachability = nullptr;
}

Reachability& CurrentReachability() {
  static services::FixedReachability fallback;
  return g_reachability ? *g_reachability : fallback;
}

void SetCurrentReachability(Reachability* reachability) {
  g_reachability = reachability;
}

}  // namespace host
