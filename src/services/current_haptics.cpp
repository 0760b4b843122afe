#include "host/haptics.h"
#include "services/recording_haptics.h"

namespace host {
namespace {
Haptics* g_haptics = nullptr;
}

Haptics& CurrentHaptics() {
  static services::RecordingHaptics fallback;
  return g_haptics ? *g_haptics : fallback;
}

void SetCurrentHaptics(Haptics* haptics) {
  g_haptics = haptics;
}

}  // namespace host
