// The outside services the game reaches, as the application installed them; without an
// installed one, a local stand-in with its defaults.
#include "host/ad_mediation.h"
#include "host/analytics.h"
#include "host/attribution.h"
#include "host/push_messaging.h"
#include "host/social_client.h"
#include "services/local_push_messaging.h"
#include "services/memory_social_client.h"
#include "services/recording_analytics.h"
#include "services/recording_attribution.h"
#include "services/simulated_ad_network.h"

namespace host {
namespace {
// These pointers are borrowed: the setters only store them, so an installed service must stay
// alive until it is replaced or null is set.
AdMediation* g_mediation = nullptr;
Attribution* g_attribution = nullptr;
Analytics* g_analytics = nullptr;
PushMessaging* g_push = nullptr;
SocialClient* g_social = nullptr;
}  // namespace

AdMediation& CurrentAdMediation() {
  // Constructed at the first call, even when a service is installed, and then kept for the rest of
  // the run, so its state is still there if the game falls back to it later.
  static services::SimulatedAdNetwork fallback;
  return g_mediation ? *g_mediation : fallback;
}
void SetCurrentAdMediation(AdMediation* mediation) {
  g_mediation = mediation;
}

Attribution& CurrentAttribution() {
  static services::RecordingAttribution fallback;
  return g_attribution ? *g_attribution : fallback;
}
void SetCurrentAttribution(Attribution* attribution) {
  g_attribution = attribution;
}

Analytics& CurrentAnalytics() {
  static services::RecordingAnalytics fallback;
  return g_analytics ? *g_analytics : fallback;
}
void SetCurrentAnalytics(Analytics* analytics) {
  g_analytics = analytics;
}

PushMessaging& CurrentPushMessaging() {
  static services::LocalPushMessaging fallback;
  return g_push ? *g_push : fallback;
}
void SetCurrentPushMessaging(PushMessaging* messaging) {
  g_push = messaging;
}

// The choice is made anew at each call; a caller that keeps the reference stays with the old
// client after another is installed.
SocialClient& CurrentSocialClient() {
  static services::MemorySocialClient fallback;
  return g_social ? *g_social : fallback;
}
void SetCurrentSocialClient(SocialClient* client) {
  g_social = client;
}

}  // namespace host
