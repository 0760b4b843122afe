#include "shop/shop_rewards.h"

#include "sdk/services/ad_manager.h"

void ShopRewards::Request(const std::string& placement, std::function<void(int)> onRewarded) {
  using Quillon::Sdk::Services::Ads::AdManager;
  if (AdManager* ads = AdManager::Instance()) {
    // The facade warns the player itself when no video can be shown; the reward may never come.
    ads->ShowAdsReward([onRewarded](int32_t amount) {
      if (onRewarded) onRewarded(static_cast<int>(amount));
    }, placement, true);
    return;
  }
  if (onRewarded) onRewarded(1);
}
