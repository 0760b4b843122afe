// MaxMediationController: the one part of the game that talks to the ad-mediation service
// (host/ad_mediation.h). The ad facade (ad_manager.h) is its only caller.
//
//   controller.TypeAdsUse = TypeAdsMax::Inter | TypeAdsMax::Reward;   // set in the scene
//   controller.adsManager = facade;                                    // receives the rewards
//   controller.Init();          // once, by the facade when it wakes
//
// Init sets the user identifier (the attribution service's device identifier at that moment)
// and the app key, and initialises the service. Once the service reports itself initialised,
// each kind named in TypeAdsUse is started, in the order interstitial, rewarded video,
// rewarded interstitial (a load request only), banner, medium rectangle. A started interstitial
// or rewarded video keeps itself loaded: a load at start, a new load after each hide or display
// failure, and after a failed load a retry 2, 4, 8, 16, 32 and then every 64 seconds of game
// time (2 to the power of min(6, consecutive failures)). A successful load resets the kind's
// count, and so does a click on an interstitial. Retries are routines of this component: an
// earlier scheduled load is never cancelled.
//
// Clicks and impressions go to the attribution service as one event each with one value, the
// placement the ad was shown with. Earned rewards reach the facade's onGetReward with amount 1,
// whatever the service reports. All of it runs on the main thread, where the service delivers
// its events.
//
// The rewarded-interstitial kind has a placeholder unit and its handlers are never attached, so
// it never becomes ready; its handlers are kept for a build that gives it a unit.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "host/ad_mediation.h"
#include "sdk/services/ad_enums.h"

namespace Quillon::Sdk::Services::Ads {
class AdManager;
}

class MaxMediationController : public eng::ComponentOf<MaxMediationController> {
 public:
  // The mediation service's identifiers come from the services configuration.
  static const std::string& SdkKey();
  static const std::string& InterstitialAdUnitId();
  static const std::string& RewardedAdUnitId();
  static const std::string& RewardedInterstitialAdUnitId();
  static const std::string& BannerAdUnitId();
  static const std::string& MRecAdUnitId();

  // 2 to the power of min(6, attempt), in seconds.
  static float RetryDelaySeconds(int32_t attempt);

  eng::Ref<Quillon::Sdk::Services::Ads::AdManager> adsManager;
  bool isBannerShowing = false;
  bool isMRecShowing = false;
  int32_t interstitialRetryAttempt = 0;
  int32_t rewardedRetryAttempt = 0;
  int32_t rewardedInterstitialRetryAttempt = 0;
  TypeAdsMax TypeAdsUse = TypeAdsMax::Inter | TypeAdsMax::Reward;

  void Init();

  void LoadInterstitial();
  bool IsLoadInterstitial() const;
  void ShowInterstitial(const std::string& placement);

  void LoadRewardedAd();
  bool IsLoadRewardedAd() const;
  void ShowRewardedAd(const std::string& placeId);

  void LoadRewardedInterstitialAd();
  bool IsRewardedInterstitialAdReady() const;
  void ShowRewardedInterstitialAd(const std::string& placeId);

  bool ShowBanner();
  void HideBanner();
  void ToggleBannerVisibility();
  void ToggleMRecVisibility();

  void VisitRefs(eng::RefVisitor& visitor) override { visitor.Visit(adsManager); }

 private:
  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeRewardedInterstitialAds();
  void InitializeBannerAds();
  void InitializeMRecAds();

  // Counts the failure and schedules one call of `load` after the kind's delay.
  void ScheduleRetry(int32_t& attempt, void (MaxMediationController::*load)());
  eng::Routine LoadAfter(float seconds, void (MaxMediationController::*load)());
  void GrantReward();

  void OnInterstitialLoadedEvent(const std::string& adUnitId, const host::AdInfo& adInfo);
  void OnInterstitialFailedEvent(const std::string& adUnitId, const host::AdError& errorInfo);
  void OnInterstitialFailedToDisplayEvent(const std::string& adUnitId, const host::AdError& errorInfo,
                                          const host::AdInfo& adInfo);
  void OnInterstitialDismissedEvent(const std::string& adUnitId, const host::AdInfo& adInfo);
  void OnInterstitialClickedEvent(const std::string& adUnitId, const host::AdInfo& adInfo);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId, const host::AdInfo& adInfo);

  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const host::AdInfo& adInfo);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, const host::AdError& errorInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const host::AdError& errorInfo,
                                        const host::AdInfo& adInfo);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const host::AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const host::AdInfo& adInfo);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId, const host::AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const host::AdReward& reward,
                                       const host::AdInfo& adInfo);

 public:
  // The rewarded-interstitial handlers: not attached to the service (see the top of this file).
  void OnRewardedInterstitialAdLoadedEvent(const std::string& adUnitId);
  void OnRewardedInterstitialAdFailedEvent(const std::string& adUnitId, int errorCode);
  void OnRewardedInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
  void OnRewardedInterstitialAdDisplayedEvent(const std::string& adUnitId);
  void OnRewardedInterstitialAdClickedEvent(const std::string& adUnitId);
  void OnRewardedInterstitialAdDismissedEvent(const std::string& adUnitId);
  void OnRewardedInterstitialAdReceivedRewardEvent(const std::string& adUnitId);
};
