// The outside services of the game, composed in one place (ComposeGame calls this): the
// services configuration is read, the local implementation it names for each service is made
// and installed as the current one, and the game's kept objects are created, all surviving
// scene loads:
//   "Ad Network"       the simulated network's overlay, which pumps its events each frame;
//   "Ads"              MaxMediationController and the AdManager facade, which registers and
//                      starts the controller when it wakes (now);
//   "Analytic Manager" AnalyticManager;
//   "Game Services"    GameServices, which starts analytics, the social client and
//                      attribution when it starts (the first frame);
//   "Outside Services" the pump of the social client's answers, which also starts the push
//                      service once GameServices has started.
// The recording services keep JSON lines in the data directory (analytics.jsonl,
// attribution.jsonl) when there is one and the configuration asks for it.
#pragma once

#include <memory>
#include <string>

#include "engine/ref.h"
#include "sdk/services/ad_enums.h"
#include "services/services_config.h"

namespace eng {
class World;
}

namespace services {
class JsonLinesFile;
class LocalPushMessaging;
class MemorySocialClient;
class RecordingAnalytics;
class RecordingAttribution;
class SimulatedAdNetwork;
}  // namespace services

namespace app {

struct ServicesComposition {
  std::string configPath;  // the services configuration; "" = the defaults
  std::string dataDir;     // where the recording services write; "" = the log only
  TypeAdsMax typeAdsUse = TypeAdsMax::Inter | TypeAdsMax::Reward;
};

// Owns the services it installed and uninstalls them on destruction; it must die before the
// world, with no frame run in between.
class ComposedServices {
 public:
  ComposedServices();
  ~ComposedServices();
  ComposedServices(const ComposedServices&) = delete;
  ComposedServices& operator=(const ComposedServices&) = delete;

  services::ServicesConfig config;
  std::unique_ptr<services::SimulatedAdNetwork> network;
  std::unique_ptr<services::RecordingAttribution> attribution;
  std::unique_ptr<services::RecordingAnalytics> analytics;
  std::unique_ptr<services::LocalPushMessaging> push;
  std::unique_ptr<services::MemorySocialClient> social;
  std::shared_ptr<services::JsonLinesFile> analyticsFile;
  std::shared_ptr<services::JsonLinesFile> attributionFile;
  eng::ObjectRef adNetworkObject, adsObject, servicesObject;
};

std::unique_ptr<ComposedServices> ComposeServices(eng::World& world, const ServicesComposition& composition);

}  // namespace app
