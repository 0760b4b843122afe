/*
 * Makes the game's outside services, installs them as the current ones and creates the scene
 * objects that use them. ComposeServices goes from settings to services to objects, so an object
 * that looks up a service as it wakes finds it installed. The returned ComposedServices owns the
 * services but only refers to the objects, which the world creates. Its destructor detaches the
 * objects, lets the worker threads finish and then uninstalls.
 */
#include "app/compose_services.h"

#include <filesystem>

#include "analytics/analytic_manager.h"
#include "analytics/game_services.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "host/ad_mediation.h"
#include "host/analytics.h"
#include "host/attribution.h"
#include "host/push_messaging.h"
#include "host/service_settings.h"
#include "host/social_client.h"
#include "sdk/services/ad_manager.h"
#include "sdk/services/max_mediation_controller.h"
#include "services/ad_overlay.h"
#include "services/json_lines_file.h"
#include "services/local_push_messaging.h"
#include "services/memory_social_client.h"
#include "services/recording_analytics.h"
#include "services/recording_attribution.h"
#include "services/services_pump.h"
#include "services/simulated_ad_network.h"

namespace app {

// Defined here, where the service classes are complete: the header only forward-declares them, and
// unique_ptr needs the full type to destroy its object.
ComposedServices::ComposedServices() = default;

ComposedServices::~ComposedServices() {
  // The kept objects stop reaching the services before the services go.
  if (eng::GameObject* o = adNetworkObject.get()) {
    if (auto* overlay = o->GetComponent<services::AdOverlay>()) overlay->SetNetwork(nullptr);
  }
  if (eng::GameObject* o = servicesObject.get()) {
    if (auto* pump = o->GetComponent<services::ServicesPump>()) pump->SetServices(nullptr, nullptr);
  }
  // Worker threads finish what they were given while everything they touch still exists.
  if (analytics) analytics->Flush();
  // Flushed after analytics, because the handler of the analytics check subscribes to the push
  // service from the analytics thread.
  if (push) push->Flush();
  // A different address means that another service has been installed since, and that one is left
  // alone. The services themselves are destroyed after this body, with the members.
  if (&host::CurrentAdMediation() == network.get()) host::SetCurrentAdMediation(nullptr);
  if (&host::CurrentAttribution() == attribution.get()) host::SetCurrentAttribution(nullptr);
  if (&host::CurrentAnalytics() == analytics.get()) host::SetCurrentAnalytics(nullptr);
  if (&host::CurrentPushMessaging() == push.get()) host::SetCurrentPushMessaging(nullptr);
  if (&host::CurrentSocialClient() == social.get()) host::SetCurrentSocialClient(nullptr);
}

std::unique_ptr<ComposedServices> ComposeServices(eng::World& world, const ServicesComposition& composition) {
  auto s = std::make_unique<ComposedServices>();
  if (!composition.configPath.empty()) s->config = services::LoadServicesConfig(composition.configPath);
  const services::ServicesConfig& config = s->config;
  // Has to come before GameServices starts, which reads the attribution developer key from these
  // settings.
  host::SetCurrentServiceSettings(config.settings);

  // Unless both conditions hold, the two file pointers stay null and are handed to the recorders
  // like that.
  if (config.recordToFiles && !composition.dataDir.empty()) {
    // With an error code, a folder that cannot be made raises no exception and composition carries
    // on.
    std::error_code ec;
    std::filesystem::create_directories(composition.dataDir, ec);
    const std::filesystem::path dir(composition.dataDir);
    s->analyticsFile = std::make_shared<services::JsonLinesFile>((dir / "analytics.jsonl").string());
    s->attributionFile = std::make_shared<services::JsonLinesFile>((dir / "attribution.jsonl").string());
  }
  s->network = std::make_unique<services::SimulatedAdNetwork>(config.simulatedAds);
  s->attribution = std::make_unique<services::RecordingAttribution>("", s->attributionFile);
  s->analytics = std::make_unique<services::RecordingAnalytics>(config.analyticsStatus, s->analyticsFile);
  s->push = std::make_unique<services::LocalPushMessaging>();
  s->social = std::make_unique<services::MemorySocialClient>();
  // Raw pointers are installed and s keeps the ownership, so they are valid only as long as it
  // lives.
  host::SetCurrentAdMediation(s->network.get());
  host::SetCurrentAttribution(s->attribution.get());
  host::SetCurrentAnalytics(s->analytics.get());
  host::SetCurrentPushMessaging(s->push.get());
  host::SetCurrentSocialClient(s->social.get());

  eng::GameObject& networkObject = world.CreateObject("Ad Network");
  world.DontDestroyOnLoad(networkObject);
  networkObject.AddComponent<services::AdOverlay>().SetNetwork(s->network.get());
  s->adNetworkObject = networkObject;

  // Wired while inactive, so the facade wakes with its controller set.
  eng::GameObject& ads = world.CreateObject("Ads");
  world.DontDestroyOnLoad(ads);
  ads.SetActive(false);
  auto& controller = ads.AddComponent<MaxMediationController>();
  auto& facade = ads.AddComponent<Quillon::Sdk::Services::Ads::AdManager>();
  // The controller and the facade refer to each other, so both have to exist before either is
  // wired.
  controller.TypeAdsUse = composition.typeAdsUse;
  controller.adsManager = facade;
  facade.MaxMediation = controller;
  ads.SetActive(true);
  s->adsObject = ads;

  world.CreateObject("Analytic Manager").AddComponent<AnalyticManager>();
  world.CreateObject("Game Services").AddComponent<GameServices>();

  eng::GameObject& servicesObject = world.CreateObject("Outside Services");
  world.DontDestroyOnLoad(servicesObject);
  // The pump gets raw pointers too, which the destructor clears before the services are destroyed.
  servicesObject.AddComponent<services::ServicesPump>().SetServices(s->social.get(), s->push.get());
  s->servicesObject = servicesObject;
  return s;
}

}  // namespace app
