#include "shop/shop_rewards.h"

void ShopRewards::Request(const std::string& placement, std::function<void(int)> onRewarded) {
  (void)placement;
  if (onRewarded) onRewarded(1);
}
