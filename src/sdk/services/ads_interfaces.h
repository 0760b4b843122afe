// The in-house service layer's interfaces for ad and cross-promotion services. AdManager
// (ad_manager.h) implements IAdsManager; the bubble-ad and more-games services have no
// implementation in this game and are kept as declared, for services that would provide them.
//
// Callbacks: a plain one takes nothing, an amount callback one 32-bit integer, an error
// callback a 32-bit code and a message. An empty callback is allowed wherever one is taken.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/services/ad_enums.h"

namespace Quillon::Sdk::Services::Interfaces {

using PlainCallback = std::function<void()>;
using AmountCallback = std::function<void(int32_t amount)>;
using ErrorCallback = std::function<void(int32_t code, const std::string& message)>;

// Marks a class as a service of the in-house layer; no members.
class IKelvoService {
 public:
  virtual ~IKelvoService() = default;
};

class IAdsManager : public IKelvoService {
 public:
  virtual void RegisterInterstitialListener(PlainCallback onOpened, PlainCallback onClosed,
                                            PlainCallback onClicked, AmountCallback onGetReward) = 0;
  virtual void LoadInterstitial(int32_t adsId, bool isRefresh) = 0;
  virtual bool ShowInterstitial(const std::string& _placement, int32_t adsId) = 0;
  virtual bool ShowInterstitial(const std::string& _placement, int32_t adsId, PlainCallback onOpened,
                                PlainCallback onClosed, PlainCallback onClicked,
                                AmountCallback onGetReward) = 0;
  virtual bool HideInterstitial(int32_t adsId) = 0;
  virtual bool IsInterstitialLoaded(int32_t adsId) = 0;
  virtual bool OnBack() = 0;
  virtual RewardAdStatus ShowAdsReward(AmountCallback OnRewarded, const std::string& _placement,
                                       bool isAutoLog) = 0;
  virtual void RegisterBannerListener(PlainCallback onOpened, PlainCallback onClosed,
                                      PlainCallback onLeavingApplication) = 0;
  virtual bool ShowBanner(int32_t bannerId) = 0;
  virtual bool HideBanner(int32_t bannerId) = 0;
  virtual int32_t GetBannerWidth() = 0;
  virtual int32_t GetBannerHeight() = 0;
};

class IBubbleAdManager {
 public:
  virtual ~IBubbleAdManager() = default;
  virtual void RegisterListener(PlainCallback onLoaded, ErrorCallback onFailedToLoad, PlainCallback onOpened,
                                PlainCallback onClosed, PlainCallback onLeavingApplication) = 0;
  virtual void LoadBubbleAd(bool isRefresh) = 0;
  virtual bool ShowBubbleAd() = 0;
  virtual bool HideBubbleAd() = 0;
  virtual bool IsBubbleAdShowing() = 0;
  virtual bool IsBubbleAdLoading() = 0;
  virtual bool OnBack() = 0;
};

class IMoreGamesManager : public IKelvoService {
 public:
  virtual void RegisterListener(PlainCallback onLoaded, ErrorCallback onFailedToLoad, PlainCallback onOpened,
                                PlainCallback onClosed, PlainCallback onLeavingApplication,
                                AmountCallback onGetReward) = 0;
  virtual void LoadMoreGames(int32_t offset, int32_t limit, bool isRefresh) = 0;
  virtual bool ShowMoreGames() = 0;
  virtual bool HideMoreGames() = 0;
  virtual bool IsMoreGamesShowing() = 0;
  virtual bool IsMoreGamesLoading() = 0;
  virtual bool OnBack() = 0;
};

}  // namespace Quillon::Sdk::Services::Interfaces
