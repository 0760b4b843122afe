// A game world with the ad layer wired as the game scene wires it: the facade and its mediation
// controller on one kept object, the simulated network pumped by its overlay, a recording
// attribution service, a switchable reachability, and a settings UI with its warning popup.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/analytic_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "host/ad_mediation.h"
#include "host/attribution.h"
#include "host/reachability.h"
#include "host/service_settings.h"
#include "sdk/services/ad_manager.h"
#include "sdk/services/max_mediation_controller.h"
#include "services/ad_overlay.h"
#include "services/recording_attribution.h"
#include "services/simulated_ad_network.h"
#include "services/switchable_reachability.h"
#include "settings/popup_warning.h"
#include "settings/ui_manager.h"

namespace testing_ads {

using Quillon::Sdk::Services::Ads::AdManager;

constexpr double kStep = 1.0 / 20.0;  // coarse frames: the ad layer counts seconds, not frames

class AdWorld {
 public:
  explicit AdWorld(services::SimulatedAdNetworkOptions options = {},
                   TypeAdsMax types = TypeAdsMax::Inter | TypeAdsMax::Reward,
                   const host::ServiceSettings& settings = {})
      : network(options), attribution("device-test-1") {
    host::SetCurrentServiceSettings(settings);
    eng::SetCurrentPreferences(&prefs);
    host::SetCurrentAdMediation(&network);
    host::SetCurrentAttribution(&attribution);
    host::SetCurrentReachability(&reachability);
    AnalyticManager::SetTrace([this](const AnalyticCall& call) { analytics.push_back(call); });

    eng::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    eng::GameObject& popupObject = world.CreateObject("Popup Warning", &canvas);
    popupObject.AddComponent<eng::RectTransform>();
    popup = &popupObject.AddComponent<PopupWarning>();
    eng::GameObject& line = world.CreateObject("Warning Text", &popupObject);
    line.AddComponent<eng::RectTransform>();
    popupText = &line.AddComponent<eng::Text>();
    popup->warningText = *popupText;
    eng::GameObject& uiObject = world.CreateObject("UI Manager", &canvas);
    ui = &uiObject.AddComponent<UIManager>();
    ui->popupWarning = *popup;

    eng::GameObject& networkObject = world.CreateObject("Ad Network");
    world.DontDestroyOnLoad(networkObject);
    networkObject.AddComponent<services::AdOverlay>().SetNetwork(&network);

    // Wired while inactive, so the facade wakes with its controller set, as in a scene.
    eng::GameObject& ads = world.CreateObject("Ads");
    ads.SetActive(false);
    controller = &ads.AddComponent<MaxMediationController>();
    facade = &ads.AddComponent<AdManager>();
    controller->TypeAdsUse = types;
    controller->adsManager = *facade;
    facade->MaxMediation = *controller;
    ads.SetActive(true);
    // The popup starts hidden, as in the game scene: its components start first.
    world.Frame(kStep);
    popupObject.SetActive(false);
  }

  ~AdWorld() {
    AnalyticManager::SetTrace(nullptr);
    host::SetCurrentReachability(nullptr);
    host::SetCurrentAttribution(nullptr);
    host::SetCurrentAdMediation(nullptr);
    eng::SetCurrentPreferences(nullptr);
    host::SetCurrentServiceSettings({});
  }

  void Run(double seconds) {
    const int frames = static_cast<int>(seconds / kStep + 0.5);
    for (int i = 0; i < frames; ++i) world.Frame(kStep);
  }

  std::string Warning() const { return popup->gameObject().activeSelf() ? popupText->text : std::string(); }
  std::vector<std::string> AnalyticNames() const {
    std::vector<std::string> names;
    for (const AnalyticCall& call : analytics) names.push_back(call.name);
    return names;
  }

  eng::World world;
  eng::MemoryPreferences prefs;
  services::SimulatedAdNetwork network;
  services::RecordingAttribution attribution;
  services::SwitchableReachability reachability;
  std::vector<AnalyticCall> analytics;
  PopupWarning* popup = nullptr;
  eng::Text* popupText = nullptr;
  UIManager* ui = nullptr;
  MaxMediationController* controller = nullptr;
  AdManager* facade = nullptr;
};

}  // namespace testing_ads
