/*
 * Routes ad requests to the mediation controller and holds the callbacks that its events come back
 * through. ShowAdsReward and ShowInterstitial ask IsReady or IsInterstitialLoaded first, and those
 * checks can start a load when nothing is ready, so a later request may succeed. The callback
 * slots are shared by interstitial and reward requests and hold only the latest registration. The
 * controller is fetched through its reference on each use and may be absent, which reads as
 * nothing loaded.
 */
#include "sdk/services/ad_manager.h"

#include <utility>

#include "analytics/analytic_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "host/reachability.h"
#include "locale/language.h"
#include "sdk/services/max_mediation_controller.h"
#include "sdk/services/not_implemented.h"
#include "settings/ui_manager.h"

namespace Quillon::Sdk::Services::Ads {

namespace {
constexpr int32_t kNoAd = static_cast<int32_t>(AdEnums::ShowType::NO_AD);
constexpr int32_t kInterstitial = static_cast<int32_t>(AdEnums::ShowType::INTERSTITIAL);
constexpr int32_t kVideoReward = static_cast<int32_t>(AdEnums::ShowType::VIDEO_REWARD);
}  // namespace

AdManager* AdManager::Instance() {
  return _instance.get();
}

void AdManager::Awake() {
  AdManager* current = _instance.get();
  // A second facade destroys its whole object and returns before it can replace the instance or
  // start its controller again.
  if (current && current != this) {
    world().Destroy(gameObject());
    return;
  }
  _instance = eng::Ref<AdManager>(this);
  world().DontDestroyOnLoad(gameObject());
  if (MaxMediationController* controller = MaxMediation.get()) controller->Init();
}

// A facade that is torn down with its world reads as none, so a later world's facade can wake
// as the first.
void AdManager::OnDestroy() {
  // The test keeps a duplicate that Awake turned away from clearing the entry of the facade still
  // in use.
  if (_instance.get() == this) _instance.Reset();
}

void AdManager::Init() {
  if (MaxMediationController* controller = MaxMediation.get()) controller->Init();
}

// Replaces all four slots at once. An empty argument clears its slot, so nothing from an earlier
// request stays behind.
void AdManager::RegisterInterstitialListener(PlainCallback onOpened, PlainCallback onClosed_,
                                             PlainCallback onAdClicked_, AmountCallback onGetReward_) {
  onOpening = std::move(onOpened);
  onClosed = std::move(onClosed_);
  onAdClicked = std::move(onAdClicked_);
  onGetReward = std::move(onGetReward_);
}

// More than a query: when the ad is not ready it asks the controller to load one and answers
// false, so the caller can try again later. Without a controller the answer is false and nothing
// is loaded.
bool AdManager::IsInterstitialLoaded(int32_t id) {
  MaxMediationController* controller = MaxMediation.get();
  if (id == kVideoReward) {
    if (controller && controller->IsLoadRewardedAd()) return true;
    if (controller) controller->LoadRewardedAd();
    return false;
  }
  if (id == kInterstitial) {
    if (controller && controller->IsLoadInterstitial()) return true;
    if (controller) controller->LoadInterstitial();
    return false;
  }
  if (id == kNoAd) {
    // For the no-ad id this check itself runs onClosed, so each call with that id notifies the
    // listener once.
    if (onClosed) onClosed();
    return true;
  }
  return false;
}

bool AdManager::ShowInterstitial(const std::string& _placement, int32_t id) {
  MaxMediationController* controller = MaxMediation.get();
  if (id == kVideoReward) {
    if (!IsInterstitialLoaded(kVideoReward)) return false;
    // No null check is needed here: IsInterstitialLoaded answers true for this id only when there
    // is a controller.
    controller->ShowRewardedAd(_placement);
    return true;
  }
  if (id == kInterstitial) {
    if (!IsInterstitialLoaded(kInterstitial)) return false;
    controller->ShowInterstitial(_placement);
    return true;
  }
  if (id == kNoAd) {
    // Called for its effect, which is to run onClosed; the answer is true either way.
    IsInterstitialLoaded(kNoAd);
    return true;
  }
  return false;
}

bool AdManager::ShowInterstitial(const std::string& _placement, int32_t id, PlainCallback onOpened,
                                 PlainCallback onClosed_, PlainCallback onAdClicked_,
                                 AmountCallback onGetReward_) {
  // The listeners go in before the show, because the no-ad id runs onClosed during the call. They
  // stay registered even when the show answers false.
  RegisterInterstitialListener(std::move(onOpened), std::move(onClosed_), std::move(onAdClicked_),
                               std::move(onGetReward_));
  return ShowInterstitial(_placement, id);
}

// True only for a rewarded video. Otherwise it starts loading the fallback kind, the rewarded
// interstitial if TypeAdsUse holds that bit and the plain interstitial if not. The next rewarded
// video is requested by the controller's own event handlers.
bool AdManager::IsReady() {
  MaxMediationController* controller = MaxMediation.get();
  if (!controller) return false;
  if (controller->IsLoadRewardedAd()) return true;
  if (HasFlag(controller->TypeAdsUse, TypeAdsMax::Inter_Reward)) {
    controller->LoadRewardedInterstitialAd();
  } else {
    controller->LoadInterstitial();
  }
  return false;
}

RewardAdStatus AdManager::ShowAdsReward(AmountCallback OnRewarded, const std::string& _placement,
                                        bool isAutoLog) {
  // The settings UI is looked up first, on every call: the facade outlives the scenes.
  UIManager* ui = world().FindObjectOfType<UIManager>();
  auto warn = [ui](const std::string& message) {
    if (ui) {
      ui->ShowPopupWarning(message);
    } else {
      eng::LogWarning("ad warning with no settings UI in the scene: " + message);
    }
  };

  // Only the two failure branches set this and go on to the logging at the end; the branches that
  // find an ad return directly.
  RewardAdStatus status;
  if (!host::CurrentReachability().IsInternetReachable()) {
    warn(Tr(TextKey::NoInternet));
    eng::LogError("No Internet");
    status = RewardAdStatus::NoInternet;
  } else if (IsReady()) {
    // Clears what an earlier interstitial request registered, so its listeners are not called on
    // behalf of this one.
    onOpening = nullptr;
    onClosed = nullptr;
    onAdClicked = nullptr;
    // The wrapper makes onGetReward non-empty even when the caller passed no callback, so the
    // emptiness test has to be inside it. OnRewarded is captured by value because the reward
    // arrives after this call has returned.
    onGetReward = [OnRewarded](int32_t amount) {
      eng::LogError("IsReady, ShowVideoReward");
      if (OnRewarded) OnRewarded(amount);
    };
    ShowInterstitial(_placement, kVideoReward);
    return RewardAdStatus::ShowVideoReward;
  } else {
    if (isAutoLog) {
      eng::LogError("Monetize_no_reward");
      AnalyticManager::LogEvent("Monetize_no_reward");
    }
    MaxMediationController* controller = MaxMediation.get();
    // IsReady has already asked for a rewarded interstitial if this bit is set, so an ad missing
    // now may be ready on a later request.
    if (controller && HasFlag(controller->TypeAdsUse, TypeAdsMax::Inter_Reward)) {
      if (controller->IsRewardedInterstitialAdReady()) {
        onOpening = nullptr;
        onClosed = nullptr;
        onAdClicked = nullptr;
        onGetReward = [OnRewarded](int32_t amount) {
          if (OnRewarded) OnRewarded(amount);
        };
        return RewardAdStatus::ShowInterstitialReward;
      }
      warn(Tr(TextKey::NoVideoReward));
    } else {
      warn(Tr(TextKey::NoVideoReward));
      eng::LogError("! IsReady, ! MaxMediation.IsLoadInterstitial, NoVideoNoInterstitialReward");
    }
    status = RewardAdStatus::NoVideoNoInterstitialReward;
  }
  if (isAutoLog) {
    AnalyticManager::M_LogRewardNoInternet(_placement, "");
    AnalyticManager::M_LogInterstitialNoInternet(_placement, "");
  }
  return status;
}

bool AdManager::HideInterstitial(int32_t) {
  return false;
}

void AdManager::RegisterBannerListener(PlainCallback, PlainCallback, PlainCallback) {}

bool AdManager::ShowBanner(int32_t) {
  MaxMediationController* controller = MaxMediation.get();
  if (!controller) return false;
  // A failure while showing the banner becomes a plain false, so no exception from the controller
  // reaches the caller.
  try {
    return controller->ShowBanner();
  } catch (...) {
    return false;
  }
}

// Answers true even without a controller, when there is no banner to hide.
bool AdManager::HideBanner(int32_t) {
  if (MaxMediationController* controller = MaxMediation.get()) controller->HideBanner();
  return true;
}

int32_t AdManager::GetBannerHeight() {
  throw NotImplementedException("GetBannerHeight");
}
int32_t AdManager::GetBannerWidth() {
  throw NotImplementedException("GetBannerWidth");
}
void AdManager::LoadInterstitial(int32_t, bool) {
  throw NotImplementedException("LoadInterstitial");
}
bool AdManager::OnBack() {
  throw NotImplementedException("OnBack");
}

}  // namespace Quillon::Sdk::Services::Ads
