// The services configuration file (content/config/services.json): which local implementation
// serves each outside service, how it behaves, and the keys and identifiers the game hands to
// the services (host/service_settings.h).
//
//   services::ServicesConfig config = services::LoadServicesConfig("content/config/services.json");
//   host::SetCurrentServiceSettings(config.settings);
//
// Every field is optional and defaults to the shipped value. A missing or unreadable file, a
// field of the wrong type or an unknown implementation name is reported with a warning that
// names the field (never its value: some are keys) and the default is kept. The format is
// documented in docs/services-config.md.
#pragma once

#include <string>

#include "host/analytics.h"
#include "host/service_settings.h"
#include "services/simulated_ad_network.h"

namespace services {

struct ServicesConfig {
  host::ServiceSettings settings;
  // Implementations, by name. Only the local ones exist in this build.
  std::string mediation = "simulated";
  std::string attribution = "recording";
  std::string analytics = "recording";
  std::string push = "local";
  std::string social = "memory";
  SimulatedAdNetworkOptions simulatedAds;
  host::DependencyStatus analyticsStatus = host::DependencyStatus::Available;
  bool recordToFiles = true;  // the recording services keep JSON lines in the data directory
};

ServicesConfig LoadServicesConfig(const std::string& path);
// The same from the file's text; `source` names it in warnings.
ServicesConfig ParseServicesConfig(const std::string& text, const std::string& source);

}  // namespace services
