// AdManager: the ad facade, the one entry point through which the game asks for ads. It
// implements IAdsManager and delegates every request to its MaxMediationController.
//
//   using Quillon::Sdk::Services::Ads::AdManager;
//   RewardAdStatus status = AdManager::Instance()->ShowAdsReward(
//       [](int32_t amount) { /* grant the reward */ }, "skip_level", true);
//
// ShowAdsReward decides, on the main thread and at once:
//   no internet                         -> "No Internet!" shown, NoInternet
//   a rewarded video ready              -> the video is asked to show, ShowVideoReward
//   else Inter_Reward in use and ready  -> the reward wrapper is registered, ShowInterstitialReward
//   else                                -> "No Video reward! Please try again later!",
//   NoVideoNoInterstitialReward
// With isAutoLog the no-video paths log "Monetize_no_reward" and both failure results end with
// M_LogRewardNoInternet and M_LogInterstitialNoInternet (placement, ""); isAutoLog changes
// nothing else. The reward itself arrives later: when the service reports it, the controller
// calls onGetReward(1), whose wrapper logs "IsReady, ShowVideoReward" and calls OnRewarded(1).
// A video closed before it has earned the reward reports nothing.
//
// Warnings go through the UIManager of the active scene, looked up on every call; a caller asks
// for a reward only from a scene that has one (without one the warning is logged only).
//
// When it wakes, the first facade becomes Instance, survives scene loads and initialises its
// controller (MaxMediation, set in the scene, on the same or another kept object). A facade
// that wakes while another is Instance destroys its own object.
//
// Interstitial ids follow AdEnums::ShowType: 0 no ad (onClosed runs at once, true), 1
// interstitial, 2 rewarded video; other ids answer false and touch nothing. GetBannerWidth,
// GetBannerHeight, LoadInterstitial and OnBack throw NotImplementedException.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "sdk/services/ad_enums.h"
#include "sdk/services/ads_interfaces.h"

class MaxMediationController;

namespace Quillon::Sdk::Services::Ads {

class AdManager : public eng::ComponentOf<AdManager>, public Interfaces::IAdsManager {
 public:
  using PlainCallback = Interfaces::PlainCallback;
  using AmountCallback = Interfaces::AmountCallback;

  // The active facade; none until the first facade wakes.
  static AdManager* Instance();

  eng::Ref<MaxMediationController> MaxMediation;
  PlainCallback onLoaded;                                  // declared slot; nothing sets or calls it
  std::function<void(const std::string&)> onFailedToLoad;  // declared slot; nothing sets or calls it
  PlainCallback onOpening;
  PlainCallback onClosed;
  PlainCallback onAdClicked;
  AmountCallback onGetReward;

  void Init();

  void RegisterInterstitialListener(PlainCallback onOpened, PlainCallback onClosed, PlainCallback onAdClicked,
                                    AmountCallback onGetReward) override;
  bool IsInterstitialLoaded(int32_t id) override;
  bool ShowInterstitial(const std::string& _placement, int32_t id) override;
  bool ShowInterstitial(const std::string& _placement, int32_t id, PlainCallback onOpened,
                        PlainCallback onClosed, PlainCallback onAdClicked,
                        AmountCallback onGetReward) override;
  RewardAdStatus ShowAdsReward(AmountCallback OnRewarded, const std::string& _placement,
                               bool isAutoLog) override;
  bool HideInterstitial(int32_t id) override;
  void RegisterBannerListener(PlainCallback onOpened, PlainCallback onClosed,
                              PlainCallback onLeavingApplication) override;
  bool ShowBanner(int32_t bannerId) override;
  bool HideBanner(int32_t bannerId) override;
  int32_t GetBannerHeight() override;
  int32_t GetBannerWidth() override;
  void LoadInterstitial(int32_t adsId, bool isRefresh) override;
  bool OnBack() override;

  void VisitRefs(eng::RefVisitor& visitor) override { visitor.Visit(MaxMediation); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool IsReady();

  static inline eng::Ref<AdManager> _instance;
};

}  // namespace Quillon::Sdk::Services::Ads
