// AdOverlay: draws the simulated network's ads with the engine and pumps its events from the
// frame loop, on the main thread (services/simulated_ad_network.h).
//
//   eng::GameObject& holder = world.CreateObject("Ad Network");
//   world.DontDestroyOnLoad(holder);
//   holder.AddComponent<services::AdOverlay>().SetNetwork(&network);
//
// Each frame it pumps the network with the game time, and keeps the frame loop awake while
// loads are in flight or an ad is on screen. A full-screen ad on screen is a canvas
// above everything else: a dark panel (a tap on it is a click on the ad), the kind's title, a
// countdown and a close control in the top right corner. A rewarded ad says what closing early
// costs ("Close (no reward)") until its countdown has run out. A shown banner is a strip at the
// bottom of the screen. While the full-screen ad is up it takes every press, as a real one would.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class Text;
}

namespace services {

class SimulatedAdNetwork;

class AdOverlay : public eng::ComponentOf<AdOverlay> {
 public:
  static constexpr int kSortingOrder = 30000;  // above every game canvas
  static constexpr const char* kPanelName = "Ad Overlay";
  static constexpr const char* kCloseName = "Ad Close";
  static constexpr const char* kBannerName = "Ad Banner";

  void SetNetwork(SimulatedAdNetwork* network) { network_ = network; }

 protected:
  void Update() override;

 private:
  void BuildPanel();
  void BuildBanner();
  void Sync();

  SimulatedAdNetwork* network_ = nullptr;  // not owned; outlives the component
  eng::ObjectRef panel_;                   // the full-screen ad's canvas, while one is shown
  eng::ObjectRef banner_;                  // the banner's canvas, while it is shown
  eng::Ref<eng::Text> title_;
  eng::Ref<eng::Text> countdown_;
  eng::Ref<eng::Text> closeLabel_;
};

}  // namespace services
