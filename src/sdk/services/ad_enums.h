// The enumerations the ad layer and its callers share. Values are part of the contract: callers
// compare them by number and store them as 32-bit integers.
//
//   RewardAdStatus status = AdManager::Instance()->ShowAdsReward(onRewarded, "skip_level", true);
//   if (HasFlag(controller.TypeAdsUse, TypeAdsMax::Reward)) ...          // a bit test
//   ad.ShowInterstitial("level_end", static_cast<int>(AdEnums::ShowType::INTERSTITIAL));
//
// AdEnums::ShowType is the id the facade's interstitial operations take; INTERSTITIAL_REWARD is
// 4 although it is declared between INTERSTITIAL and VIDEO_REWARD. Of the other nested
// enumerations no operation of the game makes use; they are kept as declared.
#pragma once

#include <cstdint>

// The result of a rewarded-ad request.
enum class RewardAdStatus : int32_t {
  NoInternet = 0,                   // the internet was unreachable; a warning was shown
  ShowVideoReward = 1,              // a rewarded video was asked to show
  ShowInterstitialReward = 2,       // the rewarded-interstitial fallback was chosen
  NoVideoNoInterstitialReward = 3,  // nothing was ready; a warning was shown
};

// The ad kinds the mediation controller starts: single bits that combine by bitwise OR.
enum class TypeAdsMax : int32_t {
  Inter = 1,         // interstitial
  Banner = 2,        // banner
  Reward = 4,        // rewarded video
  Inter_Reward = 8,  // rewarded interstitial
  MRec = 16,         // medium rectangle
};

constexpr TypeAdsMax operator|(TypeAdsMax a, TypeAdsMax b) {
  return static_cast<TypeAdsMax>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
// Whether the set holds the flag (a bit test: 5 holds Inter and Reward and nothing else).
constexpr bool HasFlag(TypeAdsMax set, TypeAdsMax flag) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

namespace Quillon::Sdk::Services::Ads {

// Groups the ad layer's nested enumerations; it has no members of its own.
class AdEnums {
 public:
  AdEnums() = delete;

  enum class OS : int32_t { NONE = 0, ANDROID = 1, IOS = 2 };
  enum class AdLogStatus : int32_t { VIEW_ONLY = 1, CLICK = 2 };
  enum class Orientation : int32_t { UNKNOWN = 0, PORTRAIT = 1, LANDSCAPE = 2 };
  enum class ShowType : int32_t {
    NO_AD = 0,
    INTERSTITIAL = 1,
    INTERSTITIAL_REWARD = 4,
    VIDEO_REWARD = 2,
    BANNER = 3
  };
  enum class ImageType : int32_t { MORE_GAME_BACKGROUND = 0, MORE_GAME_ICON = 1, POPUP = 2, BUBBLE = 3 };
  enum class ScreenRatio : int32_t { UNKNOW = 0, RATIO_169 = 1, RATIO_43 = 2 };
  enum class VideoRewardResponse : int32_t {
    LOADED = 0,
    FAILED_TO_LOAD = 1,
    OPENING = 2,
    STARTED = 3,
    REWARDED = 4,
    CLOSED = 5,
    LEAVING_APP = 6,
  };
  enum class BannerResponse : int32_t {
    LOADED = 0,
    FAILED_TO_LOAD = 1,
    OPENING = 2,
    CLOSED = 3,
    LEAVING_APP = 4
  };
};

}  // namespace Quillon::Sdk::Services::Ads
