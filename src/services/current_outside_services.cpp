// The outside services the game reaches, as the application installed them; without an
// installed one, a local stand-in with its defaults.
#include "host/ad_mediation.h"
#include "host/attribution.h"
#include "services/recording_attribution.h"
#include "services/simulated_ad_network.h"

namespace host {
namespace {
AdMediation* g_mediation = nullptr;
Attribution* g_attribution = nullptr;
}  // namespace

AdMediation& CurrentAdMediation() {
  static services::SimulatedAdNetwork fallback;
  return g_mediation ? *g_mediation : fallback;
}
void SetCurrentAdMediation(AdMediation* mediation) { g_mediation = mediation; }

Attribution& CurrentAttribution() {
  static services::RecordingAttribution fallback;
  return g_attribution ? *g_attribution : fallback;
}
void SetCurrentAttribution(Attribution* attribution) { g_attribution = attribution; }

}  // namespace host
