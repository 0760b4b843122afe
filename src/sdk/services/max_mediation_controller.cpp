/*
 * Drives the host's ad mediation service for the facade. Init starts the service, and its
 * initialised signal leads to OnSdkInitialized, which sets up the ad kinds chosen in TypeAdsUse.
 * Interstitials and rewarded videos then run in a loop of events: a load resets the kind's retry
 * counter, a failed load schedules another after a growing delay, and a dismissal or failed
 * display requests the next ad at once. Rewards travel back through adsManager to the facade's
 * onGetReward, while clicks and interstitial impressions go to the attribution service.
 */
#include "sdk/services/max_mediation_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "host/attribution.h"
#include "host/service_settings.h"
#include "sdk/services/ad_manager.h"

using Quillon::Sdk::Services::Ads::AdManager;

// This and the unit ids below are read from the host's settings on each call. Nothing is cached
// here, and the returned reference belongs to those settings.
const std::string& MaxMediationController::SdkKey() {
  return host::CurrentServiceSettings().mediationSdkKey;
}
const std::string& MaxMediationController::InterstitialAdUnitId() {
  return host::CurrentServiceSettings().interstitialAdUnitId;
}
const std::string& MaxMediationController::RewardedAdUnitId() {
  return host::CurrentServiceSettings().rewardedAdUnitId;
}
const std::string& MaxMediationController::RewardedInterstitialAdUnitId() {
  return host::CurrentServiceSettings().rewardedInterstitialAdUnitId;
}
const std::string& MaxMediationController::BannerAdUnitId() {
  return host::CurrentServiceSettings().bannerAdUnitId;
}
const std::string& MaxMediationController::MRecAdUnitId() {
  return host::CurrentServiceSettings().mrecAdUnitId;
}

// Two to the power of the attempt, with the attempt held between 0 and 6: attempt 1 waits 2
// seconds, attempt 3 waits 8, and attempt 6 or later waits 64. The upper limit keeps a long run of
// failures from stretching the delay further.
float MaxMediationController::RetryDelaySeconds(int32_t attempt) {
  return static_cast<float>(std::pow(2.0, std::min(6, std::max(0, attempt))));
}

// --- start-up ------------------------------------------------------------------------------

void MaxMediationController::Init() {
  host::AdMediation& service = host::CurrentAdMediation();
  eng::Ref<MaxMediationController> self(this);
  // Set before Initialize, so a signal raised during that call is not missed. The handler holds a
  // reference instead of a raw this, because the signal may come after the component is gone.
  service.SetOnInitialized([self] {
    if (MaxMediationController* controller = self.get()) controller->OnSdkInitialized();
  });
  // The user id and key are handed over before Initialize, so the service has both when it starts.
  service.SetUserId(host::CurrentAttribution().DeviceId());
  service.SetSdkKey(SdkKey());
  service.Initialize();
}

// Each bit is tested on its own, so kinds combine freely: a value of 6 is Banner (2) plus Reward
// (4), which starts rewarded videos and creates the banner but leaves the other three alone.
void MaxMediationController::OnSdkInitialized() {
  eng::LogInfo("Mediation service initialised");
  if (HasFlag(TypeAdsUse, TypeAdsMax::Inter)) InitializeInterstitialAds();
  if (HasFlag(TypeAdsUse, TypeAdsMax::Reward)) InitializeRewardedAds();
  // This kind gets a first load and no event subscription. Further loads come from the facade's
  // IsReady, which asks for one whenever no rewarded video is ready.
  if (HasFlag(TypeAdsUse, TypeAdsMax::Inter_Reward)) LoadRewardedInterstitialAd();
  if (HasFlag(TypeAdsUse, TypeAdsMax::Banner)) InitializeBannerAds();
  if (HasFlag(TypeAdsUse, TypeAdsMax::MRec)) InitializeMRecAds();
}

// The service keeps the handlers for the rest of the run; each goes through a reference that
// reads as none once this component is gone.
#define CONTROLLER_HANDLER(method)                                                    \
  [self](const auto&... args) {                                                       \
    if (MaxMediationController* controller = self.get()) controller->method(args...); \
  }

void MaxMediationController::InitializeInterstitialAds() {
  eng::Ref<MaxMediationController> self(this);
  host::AdEvents events;
  events.loaded = CONTROLLER_HANDLER(OnInterstitialLoadedEvent);
  events.loadFailed = CONTROLLER_HANDLER(OnInterstitialFailedEvent);
  events.displayFailed = CONTROLLER_HANDLER(OnInterstitialFailedToDisplayEvent);
  events.hidden = CONTROLLER_HANDLER(OnInterstitialDismissedEvent);
  events.clicked = CONTROLLER_HANDLER(OnInterstitialClickedEvent);
  events.displayed = CONTROLLER_HANDLER(OnInterstitialDisplayedEvent);
  host::CurrentAdMediation().Subscribe(host::AdKind::Interstitial, std::move(events));
  // Loading comes after Subscribe, so the result of this first load already reaches the handlers
  // that reset or schedule retries.
  LoadInterstitial();
}

// Set up like the interstitial, with one more handler: receivedReward, the event through which a
// watched video pays out.
void MaxMediationController::InitializeRewardedAds() {
  eng::Ref<MaxMediationController> self(this);
  host::AdEvents events;
  events.loaded = CONTROLLER_HANDLER(OnRewardedAdLoadedEvent);
  events.loadFailed = CONTROLLER_HANDLER(OnRewardedAdFailedEvent);
  events.displayFailed = CONTROLLER_HANDLER(OnRewardedAdFailedToDisplayEvent);
  events.displayed = CONTROLLER_HANDLER(OnRewardedAdDisplayedEvent);
  events.clicked = CONTROLLER_HANDLER(OnRewardedAdClickedEvent);
  events.hidden = CONTROLLER_HANDLER(OnRewardedAdDismissedEvent);
  events.receivedReward = CONTROLLER_HANDLER(OnRewardedAdReceivedRewardEvent);
  host::CurrentAdMediation().Subscribe(host::AdKind::Rewarded, std::move(events));
  // As with interstitials, the first load must follow the subscription, or a failure could pass
  // without a retry.
  LoadRewardedAd();
}

#undef CONTROLLER_HANDLER

void MaxMediationController::InitializeRewardedInterstitialAds() {
  LoadRewardedInterstitialAd();
}

// Creates the view and gives it an opaque black background. Showing it is a separate request, made
// by ShowBanner or ToggleBannerVisibility.
void MaxMediationController::InitializeBannerAds() {
  host::AdMediation& service = host::CurrentAdMediation();
  service.CreateView(host::AdKind::Banner, BannerAdUnitId(), host::AdViewPosition::BottomCenter);
  service.SetViewBackgroundColor(host::AdKind::Banner, BannerAdUnitId(),
                                 host::AdColor{0.0f, 0.0f, 0.0f, 1.0f});
}

void MaxMediationController::InitializeMRecAds() {
  host::CurrentAdMediation().CreateView(host::AdKind::MRec, MRecAdUnitId(),
                                        host::AdViewPosition::BottomCenter);
}

// --- requests from the facade ----------------------------------------------------------------

void MaxMediationController::LoadInterstitial() {
  host::CurrentAdMediation().Load(host::AdKind::Interstitial, InterstitialAdUnitId());
}

// Asks the service each time instead of keeping a flag, so the answer cannot lag behind an ad that
// has been used up.
bool MaxMediationController::IsLoadInterstitial() const {
  return host::CurrentAdMediation().IsReady(host::AdKind::Interstitial, InterstitialAdUnitId());
}

// Does nothing when no ad is ready and does not tell the caller, so a caller that needs to know
// must ask IsLoadInterstitial first, as the facade does.
void MaxMediationController::ShowInterstitial(const std::string& placement) {
  if (IsLoadInterstitial())
    host::CurrentAdMediation().Show(host::AdKind::Interstitial, InterstitialAdUnitId(), placement);
}

void MaxMediationController::LoadRewardedAd() {
  host::CurrentAdMediation().Load(host::AdKind::Rewarded, RewardedAdUnitId());
}

bool MaxMediationController::IsLoadRewardedAd() const {
  return host::CurrentAdMediation().IsReady(host::AdKind::Rewarded, RewardedAdUnitId());
}

// Like ShowInterstitial, silently does nothing without a ready ad. The reward is not given here
// but when the service reports it to OnRewardedAdReceivedRewardEvent.
void MaxMediationController::ShowRewardedAd(const std::string& placeId) {
  if (IsLoadRewardedAd())
    host::CurrentAdMediation().Show(host::AdKind::Rewarded, RewardedAdUnitId(), placeId);
}

// Unlike the other two load methods, this one skips the request when an ad is already waiting, so
// the facade can call it on each reward request without replacing a ready ad.
void MaxMediationController::LoadRewardedInterstitialAd() {
  if (!IsRewardedInterstitialAdReady()) {
    host::CurrentAdMediation().Load(host::AdKind::RewardedInterstitial, RewardedInterstitialAdUnitId());
  }
}

bool MaxMediationController::IsRewardedInterstitialAdReady() const {
  return host::CurrentAdMediation().IsReady(host::AdKind::RewardedInterstitial,
                                            RewardedInterstitialAdUnitId());
}

void MaxMediationController::ShowRewardedInterstitialAd(const std::string& placeId) {
  if (IsRewardedInterstitialAdReady()) {
    host::CurrentAdMediation().Show(host::AdKind::RewardedInterstitial, RewardedInterstitialAdUnitId(),
                                    placeId);
  }
}

// The answer means that the request was passed on, not that a banner is visible.
bool MaxMediationController::ShowBanner() {
  host::CurrentAdMediation().ShowView(host::AdKind::Banner, BannerAdUnitId());
  return true;
}

void MaxMediationController::HideBanner() {
  host::CurrentAdMediation().HideView(host::AdKind::Banner, BannerAdUnitId());
}

// The flag records what the previous toggle asked for. It starts the choice and is flipped
// afterwards, so successive calls alternate between showing and hiding.
void MaxMediationController::ToggleBannerVisibility() {
  if (!isBannerShowing) {
    host::CurrentAdMediation().ShowView(host::AdKind::Banner, BannerAdUnitId());
  } else {
    host::CurrentAdMediation().HideView(host::AdKind::Banner, BannerAdUnitId());
  }
  isBannerShowing = !isBannerShowing;
}

// Works like ToggleBannerVisibility with a flag of its own, so the two views are toggled
// independently.
void MaxMediationController::ToggleMRecVisibility() {
  if (!isMRecShowing) {
    host::CurrentAdMediation().ShowView(host::AdKind::MRec, MRecAdUnitId());
  } else {
    host::CurrentAdMediation().HideView(host::AdKind::MRec, MRecAdUnitId());
  }
  isMRecShowing = !isMRecShowing;
}

// --- retries ---------------------------------------------------------------------------------

void MaxMediationController::ScheduleRetry(int32_t& attempt, void (MaxMediationController::*load)()) {
  // The counter is taken by reference, so each ad kind keeps its own. It is raised before the
  // delay is computed, so the first failure after a successful load waits 2 seconds, the second 4
  // and the third 8.
  attempt++;
  StartRoutine(LoadAfter(RetryDelaySeconds(attempt), load), "ad load retry");
}

// Both arguments are taken by value, since the body resumes long after the caller has returned.
// The load is a member pointer, which lets one routine serve all the ad kinds.
eng::Routine MaxMediationController::LoadAfter(float seconds, void (MaxMediationController::*load)()) {
  co_await eng::WaitForSeconds{seconds};
  (this->*load)();
}

// The slot is read when the reward arrives, so the callback registered last receives it. The
// amount is 1 for each reward, and with no facade or an empty slot nothing happens.
void MaxMediationController::GrantReward() {
  AdManager* facade = adsManager.get();
  if (facade && facade->onGetReward) facade->onGetReward(1);
}

// --- interstitial events ---------------------------------------------------------------------

void MaxMediationController::OnInterstitialLoadedEvent(const std::string&, const host::AdInfo&) {
  // Ends the run of failures, so the next failed load starts again from the shortest delay.
  interstitialRetryAttempt = 0;
}

void MaxMediationController::OnInterstitialFailedEvent(const std::string&, const host::AdError&) {
  ScheduleRetry(interstitialRetryAttempt, &MaxMediationController::LoadInterstitial);
}

// The load had succeeded and only the display failed, so a replacement is requested at once, with
// no delay and no change to the retry counter.
void MaxMediationController::OnInterstitialFailedToDisplayEvent(const std::string&, const host::AdError&,
                                                                const host::AdInfo&) {
  LoadInterstitial();
}

// The ad has been used, so the next one is requested now to give it time to load before the next
// placement.
void MaxMediationController::OnInterstitialDismissedEvent(const std::string&, const host::AdInfo&) {
  LoadInterstitial();
}

void MaxMediationController::OnInterstitialClickedEvent(const std::string&, const host::AdInfo& adInfo) {
  interstitialRetryAttempt = 0;
  // Reports the click with the placement as its only parameter, so clicks can be told apart by
  // where the ad was shown.
  host::CurrentAttribution().SendEvent("event_interstitial_ad_clicked",
                                       {{"interstitial_ad_clicked", adInfo.placement}});
}

void MaxMediationController::OnInterstitialDisplayedEvent(const std::string&, const host::AdInfo& adInfo) {
  eng::LogInfo("InterstitialDisplayedEvent");
  // Here the parameter key is the same text as the event name, unlike in the click event above.
  // Both strings are what the attribution service receives.
  host::CurrentAttribution().SendEvent("event_interstitial_ad_impression",
                                       {{"event_interstitial_ad_impression", adInfo.placement}});
}

// --- rewarded video events -------------------------------------------------------------------

void MaxMediationController::OnRewardedAdLoadedEvent(const std::string&, const host::AdInfo&) {
  eng::LogInfo("Rewarded ad loaded");
  rewardedRetryAttempt = 0;
}

// Takes the same steps as ScheduleRetry, with the error code logged before the retry starts.
// Interstitial failures do not lengthen this delay, because the counter belongs to rewarded videos
// alone.
void MaxMediationController::OnRewardedAdFailedEvent(const std::string&, const host::AdError& errorInfo) {
  rewardedRetryAttempt++;
  const float delay = RetryDelaySeconds(rewardedRetryAttempt);
  eng::LogInfo("Rewarded ad failed to load with error code: " + std::to_string(errorInfo.code));
  StartRoutine(LoadAfter(delay, &MaxMediationController::LoadRewardedAd), "ad load retry");
}

void MaxMediationController::OnRewardedAdFailedToDisplayEvent(const std::string&,
                                                              const host::AdError& errorInfo,
                                                              const host::AdInfo&) {
  eng::LogInfo("Rewarded ad failed to display with error code: " + std::to_string(errorInfo.code));
  // Requests another video without waiting, as for an interstitial that failed to display.
  LoadRewardedAd();
}

// Only logs; unlike the interstitial, a displayed rewarded video sends no attribution event.
void MaxMediationController::OnRewardedAdDisplayedEvent(const std::string&, const host::AdInfo&) {
  eng::LogInfo("Rewarded ad displayed");
}

void MaxMediationController::OnRewardedAdClickedEvent(const std::string&, const host::AdInfo& adInfo) {
  host::CurrentAttribution().SendEvent("event_video_reward_clicked", {{"clicked_video", adInfo.placement}});
}

// Closing the video grants nothing by itself, since the reward has its own event. This handler
// only gets the next video loading.
void MaxMediationController::OnRewardedAdDismissedEvent(const std::string&, const host::AdInfo&) {
  eng::LogInfo("Rewarded ad dismissed");
  LoadRewardedAd();
}

// The reward details from the service are ignored; GrantReward passes its fixed amount instead.
void MaxMediationController::OnRewardedAdReceivedRewardEvent(const std::string&, const host::AdReward&,
                                                             const host::AdInfo&) {
  GrantReward();
}

// --- rewarded interstitial events (not attached) ---------------------------------------------

void MaxMediationController::OnRewardedInterstitialAdLoadedEvent(const std::string&) {
  eng::LogInfo("Rewarded interstitial ad loaded");
  rewardedInterstitialRetryAttempt = 0;
}

void MaxMediationController::OnRewardedInterstitialAdFailedEvent(const std::string&, int errorCode) {
  rewardedInterstitialRetryAttempt++;
  const float delay = RetryDelaySeconds(rewardedInterstitialRetryAttempt);
  eng::LogInfo("Rewarded interstitial ad failed to load with error code: " + std::to_string(errorCode));
  // After the wait, LoadRewardedInterstitialAd checks readiness again, so the retry sends no
  // request if an ad has become ready in the meantime.
  StartRoutine(LoadAfter(delay, &MaxMediationController::LoadRewardedInterstitialAd), "ad load retry");
}

void MaxMediationController::OnRewardedInterstitialAdFailedToDisplayEvent(const std::string&, int errorCode) {
  eng::LogInfo("Rewarded interstitial ad failed to display with error code: " + std::to_string(errorCode));
  // Goes through the same readiness check, so a new ad is requested only if the service no longer
  // reports one as ready.
  LoadRewardedInterstitialAd();
}

void MaxMediationController::OnRewardedInterstitialAdDisplayedEvent(const std::string&) {
  eng::LogInfo("Rewarded interstitial ad displayed");
}

void MaxMediationController::OnRewardedInterstitialAdClickedEvent(const std::string&) {
  eng::LogInfo("Rewarded interstitial ad clicked");
}

void MaxMediationController::OnRewardedInterstitialAdDismissedEvent(const std::string&) {
  eng::LogInfo("Rewarded interstitial ad dismissed");
  LoadRewardedInterstitialAd();
}

// Pays out through the same slot as a rewarded video, so the callback that ShowAdsReward
// registered for its fallback is the one that runs.
void MaxMediationController::OnRewardedInterstitialAdReceivedRewardEvent(const std::string&) {
  eng::LogInfo("Rewarded interstitial ad received reward");
  GrantReward();
}
