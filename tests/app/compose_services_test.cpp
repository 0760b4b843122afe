// The outside services as ComposeGame starts them: the kept objects, the facade registered and
// its controller started at once, GameServices started with the first frame, the push service
// after it, and everything still there after the game scene replaces the start-up scene.
#include <gtest/gtest.h>

#include "analytics/analytic_manager.h"
#include "analytics/game_services.h"
#include "app/game_fixture.h"
#include "engine/text.h"
#include "host/ad_mediation.h"
#include "host/push_messaging.h"
#include "host/social_client.h"
#include "sdk/services/ad_manager.h"
#include "sdk/services/max_mediation_controller.h"
#include "services/local_push_messaging.h"
#include "services/memory_social_client.h"
#include "services/simulated_ad_network.h"
#include "settings/popup_warning.h"

namespace {

using Quillon::Sdk::Services::Ads::AdManager;

TEST(ComposeServices, StartedFromTheCompositionAndKeptAcrossScenes) {
  eng::MemoryPreferences prefs;
  game_test::Game game(prefs);
  AdManager* facade = AdManager::Instance();
  ASSERT_NE(facade, nullptr) << "registered when it woke";
  ASSERT_NE(facade->MaxMediation.get(), nullptr);
  auto* network = dynamic_cast<services::SimulatedAdNetwork*>(&host::CurrentAdMediation());
  ASSERT_NE(network, nullptr);
  EXPECT_TRUE(network->hasSdkKey()) << "the controller was started when the facade woke";

  ASSERT_TRUE(game.RunUntilPlaying());  // the game scene has replaced the start-up scene
  EXPECT_EQ(AdManager::Instance(), facade);
  for (const char* name : {"Ads", "Ad Network", "Analytic Manager", "Game Services", "Outside Services"}) {
    eng::GameObject* object = game.Find(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_EQ(object->scene(), eng::kPersistentScene) << name;
  }
  EXPECT_NE(AnalyticManager::Instance(), nullptr);
  GameServices* services = GameServices::Instance();
  ASSERT_NE(services, nullptr);
  ASSERT_NE(services->fbManager, nullptr);
  EXPECT_TRUE(host::CurrentSocialClient().IsInitialized());
  game.Run(90);  // the network's initialisation and first loads take game time
  EXPECT_TRUE(network->initialized());
  EXPECT_TRUE(facade->MaxMediation->IsLoadRewardedAd());
  EXPECT_TRUE(facade->MaxMediation->IsLoadInterstitial());
  auto* push = dynamic_cast<services::LocalPushMessaging*>(&host::CurrentPushMessaging());
  ASSERT_NE(push, nullptr);
  push->Flush();
  EXPECT_FALSE(push->token().empty()) << "started after GameServices switched registration on";
}

// Through the game scene's own settings UI: an offline request warns with the game's popup and
// asks the network nothing; back online, the video plays and rewards once.
TEST(ComposeServices, TheGameScenesWarningPopupCarriesTheFacadesMessages) {
  eng::MemoryPreferences prefs;
  game_test::Game game(prefs);
  ASSERT_TRUE(game.RunUntilPlaying());
  game.Run(90);
  AdManager* facade = AdManager::Instance();
  auto* network = dynamic_cast<services::SimulatedAdNetwork*>(&host::CurrentAdMediation());
  ASSERT_TRUE(facade && network);
  PopupWarning* popup = game.Get<PopupWarning>();
  ASSERT_NE(popup, nullptr);

  game.reachability.SetReachable(false);
  const int queries = network->readinessQueries();
  int rewards = 0;
  EXPECT_EQ(facade->ShowAdsReward([&](int32_t) { rewards++; }, "skip_level", true),
            RewardAdStatus::NoInternet);
  EXPECT_TRUE(popup->gameObject().activeInHierarchy());
  EXPECT_EQ(popup->warningText->text, "No Internet!");
  EXPECT_EQ(network->readinessQueries(), queries);
  popup->Close();

  game.reachability.SetReachable(true);
  EXPECT_EQ(facade->ShowAdsReward([&](int32_t) { rewards++; }, "skip_level", true),
            RewardAdStatus::ShowVideoReward);
  ASSERT_GE(game.RunUntil([&] { return rewards > 0; }, 400), 0);
  network->CloseShownAd();
  game.Run(2);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(popup->gameObject().activeInHierarchy());
}

}  // namespace
