/*
 * Asks ShopRewards for a reward and passes the amount on if the card still exists.
 */
#include "shop/shop_card.h"

#include "engine/ref.h"
#include "shop/shop_rewards.h"

void ShopCard::RequestUnlock(const char* placement) {
  ShopRewards::Request(placement, [card = eng::Ref<ShopCard>(this)](int amount) {
    if (ShopCard* c = card.get()) c->OnUnlockRewarded(amount);
  });
}
