// ShopRewards: how the shop's unlock controls (the offers' and the cards') ask for a reward.
//
//   ShopRewards::Request("shop_unlock_track", [card = eng::Ref<Track>(this)](int amount) {
//     if (Track* t = card.get()) t->...;   // the player earned the reward
//   });
//
// The request goes to the rewarded flow of the ad facade: the reward arrives later, when the
// player has watched the video, or not at all (no internet, no video: the facade warns the
// player). Without a facade in the process (tools, tests of the shop alone) the reward is
// granted at once. The callback runs on the main thread; it must not assume its component is
// still alive, which is why callers capture references.
#pragma once

#include <functional>
#include <string>

class ShopRewards {
 public:
  ShopRewards() = delete;
  static void Request(const std::string& placement, std::function<void(int)> onRewarded);
};
