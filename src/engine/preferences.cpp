#include "engine/preferences.h"

#include "engine/memory_preferences.h"

namespace eng {
namespace {
Preferences* g_current = nullptr;

// Used until a store is set, so that an early read or write (or a test that sets none) works
// instead of crashing; what it holds is lost at exit.
MemoryPreferences& FallbackPreferences() {
  static MemoryPreferences fallback;
  return fallback;
}
}  // namespace

Preferences& CurrentPreferences() {
  return g_current ? *g_current : FallbackPreferences();
}

void SetCurrentPreferences(Preferences* store) {
  g_current = store;
}

PreferencesBatch::PreferencesBatch() : PreferencesBatch(CurrentPreferences()) {}

}  // namespace eng
