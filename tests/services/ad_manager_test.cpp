// The ad facade through the real mediation controller and the simulated network: the reward
// decision row by row, the rewarded flow from request to reward, the interstitial ids, the
// banner and the one-facade rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ad_fixture.h"
#include "engine/text.h"
#include "sdk/services/not_implemented.h"

namespace {

using testing_ads::AdManager;
using testing_ads::AdWorld;

// Warning() returns the popup's text while the popup is active, so these must match the shown
// wording exactly, punctuation included.
constexpr const char* kNoInternet = "No Internet!";
constexpr const char* kNoVideo = "No Video reward! Please try again later!";
constexpr const char* kRiUnit = "7a1e4c9b0d3f6285";  // a real unit for the rewarded interstitial

// One row of the reward decision: the first four flags set up the world, the last three members
// are what ShowAdsReward must then do. The analytics are compared as a whole list, so their order
// counts.
struct DecisionRow {
  const char* name;
  bool internet;
  bool videoReady;
  bool interRewardInUse;
  bool interRewardReady;
  const char* warning;                 // "" for none
  std::vector<std::string> analytics;  // with isAutoLog
  RewardAdStatus result;
};

const std::vector<DecisionRow>& Rows() {
  // Built on the first call, so the test body and the name generator below read the same rows
  // whichever runs first.
  static const std::vector<DecisionRow> rows = {
      {"offline",
       false,
       true,
       false,
       false,
       kNoInternet,
       {"monetize_reward_no_internet", "monetize_interstitial_no_internet"},
       RewardAdStatus::NoInternet},
      {"video_ready", true, true, false, false, "", {}, RewardAdStatus::ShowVideoReward},
      {"fallback_ready",
       true,
       false,
       true,
       true,
       "",
       {"Monetize_no_reward"},
       RewardAdStatus::ShowInterstitialReward},
      {"fallback_not_ready",
       true,
       false,
       true,
       false,
       kNoVideo,
       {"Monetize_no_reward", "monetize_reward_no_internet", "monetize_interstitial_no_internet"},
       RewardAdStatus::NoVideoNoInterstitialReward},
      {"no_fallback",
       true,
       false,
       false,
       false,
       kNoVideo,
       {"Monetize_no_reward", "monetize_reward_no_internet", "monetize_interstitial_no_internet"},
       RewardAdStatus::NoVideoNoInterstitialReward},
  };
  return rows;
}

// The parameter is the index of a row in Rows() and the value of isAutoLog.
class DecisionTableTest : public testing::TestWithParam<std::tuple<size_t, bool>> {};

TEST_P(DecisionTableTest, ShowAdsRewardFollowsTheTable) {
  const DecisionRow& row = Rows()[std::get<0>(GetParam())];
  const bool isAutoLog = std::get<1>(GetParam());

  // Readiness is not set directly. A kind whose flag is given gets started and loads during the
  // run below; a kind left out stays unready. So "no video" here means that Reward is not in use.
  TypeAdsMax types = TypeAdsMax::Inter;
  if (row.videoReady) types = types | TypeAdsMax::Reward;
  if (row.interRewardInUse) types = types | TypeAdsMax::Inter_Reward;
  host::ServiceSettings settings;
  // In use and ready are separate inputs for the rewarded interstitial. The "fallback_not_ready"
  // row sets the flag but gives no unit id, and the fallback then has nothing to show.
  if (row.interRewardReady) settings.rewardedInterstitialAdUnitId = kRiUnit;
  AdWorld ads({}, types, settings);
  ads.Run(2.0);  // initialised, and every started kind loaded
  // The row's premises are checked before the decision, so a failure in loading is not mistaken
  // for a wrong decision.
  ASSERT_EQ(ads.controller->IsLoadRewardedAd(), row.videoReady);
  ASSERT_EQ(ads.controller->IsRewardedInterstitialAdReady(), row.interRewardReady);
  // The network goes away after the loads. The offline row therefore has a video ready, which
  // shows that the internet check comes before readiness.
  ads.reachability.SetReachable(row.internet);

  eng::LogCapture log;
  // Taken after the readiness checks above, so queries made by those checks are not put down to
  // ShowAdsReward.
  const int queriesBefore = ads.network.readinessQueries();
  int rewarded = 0;
  const RewardAdStatus status =
      ads.facade->ShowAdsReward([&](int32_t) { rewarded++; }, "skip_level", isAutoLog);

  EXPECT_EQ(status, row.result);
  EXPECT_EQ(ads.Warning(), row.warning);
  EXPECT_EQ(ads.AnalyticNames(), isAutoLog ? row.analytics : std::vector<std::string>{});
  for (const AnalyticCall& call : ads.analytics) {
    // This event carries no parameters, unlike the no-internet pair. Its capital M is part of the
    // name: the comparison is case-sensitive.
    if (call.name == "Monetize_no_reward") {
      EXPECT_TRUE(call.parameters.empty());
      continue;
    }
    ASSERT_EQ(call.parameters.size(), 2u);
    EXPECT_EQ(call.parameters[0].name, "Reason");
    EXPECT_EQ(std::get<std::string>(call.parameters[0].value), "skip_level");
    EXPECT_EQ(call.parameters[1].name, "detail");
    EXPECT_EQ(std::get<std::string>(call.parameters[1].value), "");
  }
  // Expected in the three online rows without a video, and there just with isAutoLog on.
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "Monetize_no_reward"),
            isAutoLog && row.internet && !row.videoReady ? 1 : 0);
  // The offline error does not depend on isAutoLog, whereas the analytics for the same case do.
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "No Internet"), row.internet ? 0 : 1);
  // Tells apart two rows that share a status and a warning: "no_fallback" logs this line, while
  // "fallback_not_ready", with the kind in use, does not.
  EXPECT_EQ(log.Count(eng::LogLevel::Error,
                      "! IsReady, ! MaxMediation.IsLoadInterstitial, NoVideoNoInterstitialReward"),
            row.internet && !row.videoReady && !row.interRewardInUse ? 1 : 0);
  if (!row.internet) {
    EXPECT_EQ(ads.network.readinessQueries(), queriesBefore) << "offline, the controller is never asked";
  }
  // The reward wrapper is set exactly on the two "shown" results.
  const bool shown =
      row.result == RewardAdStatus::ShowVideoReward || row.result == RewardAdStatus::ShowInterstitialReward;
  // The facade is fresh for each case, so a wrapper found here was set by this request.
  EXPECT_EQ(static_cast<bool>(ads.facade->onGetReward), shown);
  EXPECT_EQ(rewarded, 0) << "no reward before the service reports one";
}

// Five rows with isAutoLog off and on make ten tests. The range's end must grow with Rows(), or an
// added row would not run.
INSTANTIATE_TEST_SUITE_P(Rows, DecisionTableTest,
                         testing::Combine(testing::Range<size_t>(0, 5), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<size_t, bool>>& param) {
                           // Gives names such as "offline_autolog". GoogleTest needs them unique
                           // and made of letters, digits and underscores, so a new row's name must
                           // keep to that.
                           return std::string(Rows()[std::get<0>(param.param)].name) +
                                  (std::get<1>(param.param) ? "_autolog" : "_nolog");
                         });

// Both default kinds are loaded before the connection drops, so the refusal comes from the missing
// internet and not from a lack of ads. The null callback shows that this path needs none.
TEST(AdManagerTest, OfflineRequestShowsNoInternetAndCallsNoController) {
  AdWorld ads;
  ads.Run(2.0);
  ads.reachability.SetReachable(false);
  const int queries = ads.network.readinessQueries();
  const size_t loads = ads.network.loadHistory().size();
  const RewardAdStatus status = ads.facade->ShowAdsReward(nullptr, "unlock_track", true);
  EXPECT_EQ(status, RewardAdStatus::NoInternet);
  EXPECT_EQ(ads.Warning(), kNoInternet);
  EXPECT_EQ(ads.network.readinessQueries(), queries);
  EXPECT_EQ(ads.network.loadHistory().size(), loads);
  // Frames run on after the refusal, so that a show merely put off would turn up in the check
  // below.
  ads.Run(6.0);
  EXPECT_FALSE(ads.network.shownAd().has_value());
}

TEST(AdManagerTest, RewardedVideoRunsFromRequestToReward) {
  AdWorld ads;
  ads.Run(2.0);
  // Fills the opening, closed and clicked callbacks, so that finding them empty after the request
  // proves that ShowAdsReward cleared them.
  ads.facade->RegisterInterstitialListener([] {}, [] {}, [] {}, nullptr);
  std::vector<int32_t> rewards;
  eng::LogCapture log;
  ASSERT_EQ(ads.facade->ShowAdsReward([&](int32_t amount) { rewards.push_back(amount); }, "skip_level", true),
            RewardAdStatus::ShowVideoReward);
  EXPECT_FALSE(ads.facade->onOpening);
  EXPECT_FALSE(ads.facade->onClosed);
  EXPECT_FALSE(ads.facade->onAdClicked);
  // No frame has run since the request: the network holds the ad, with its placement, as soon as
  // the call returns. The displayed event is looked for after some frames.
  ASSERT_TRUE(ads.network.shownAd().has_value());
  EXPECT_EQ(ads.network.shownAd()->placement, "skip_level");

  ads.Run(0.2);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Rewarded ad displayed"));
  EXPECT_TRUE(rewards.empty());
  ads.Run(5.0);  // the countdown runs out: the network grants its reward (10 coins), the game 1
  EXPECT_EQ(rewards, std::vector<int32_t>{1});
  // Counted over the whole flow so far, request and reward together, so a second firing that
  // logged again would fail here.
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "IsReady, ShowVideoReward"), 1);

  ads.network.CloseShownAd();
  // Counted after the close call, so the next load has to come in the four frames that follow, not
  // inside CloseShownAd itself.
  const size_t loadsBefore = ads.network.loadHistory().size();
  ads.Run(0.2);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Rewarded ad dismissed"));
  ASSERT_GT(ads.network.loadHistory().size(), loadsBefore) << "a closed video asks for the next one";
  EXPECT_EQ(ads.network.loadHistory().back().kind, host::AdKind::Rewarded);
  EXPECT_TRUE(ads.facade->onGetReward) << "the wrapper stays after it fired";
  // Checked at the end, when the display, reward and dismissal events have all been delivered.
  EXPECT_EQ(ads.network.offMainThreadEvents(), 0);
}

TEST(AdManagerTest, VideoClosedEarlyGrantsNothing) {
  AdWorld ads;
  ads.Run(2.0);
  int rewards = 0;
  ASSERT_EQ(ads.facade->ShowAdsReward([&](int32_t) { rewards++; }, "p", false),
            RewardAdStatus::ShowVideoReward);
  // One second is well short of the countdown, which the full-flow test above sees finish within
  // 5.2 seconds. The six seconds after the close outlast it, so a countdown left running would
  // still be caught.
  ads.Run(1.0);
  ads.network.CloseShownAd();
  ads.Run(6.0);
  EXPECT_EQ(rewards, 0);
}

// Calling an empty std::function throws, so the wrapper must test the caller's callback before
// using it. The run lasts past the countdown to make the wrapper fire.
TEST(AdManagerTest, EmptyRewardCallbackStillLogs) {
  AdWorld ads;
  ads.Run(2.0);
  eng::LogCapture log;
  ASSERT_EQ(ads.facade->ShowAdsReward(nullptr, "p", false), RewardAdStatus::ShowVideoReward);
  ads.Run(5.5);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "IsReady, ShowVideoReward"), 1);
}

TEST(AdManagerTest, NoVideoWithoutFallbackAsksForOneInterstitial) {
  AdWorld ads({}, TypeAdsMax::Inter);
  ads.Run(2.0);
  ads.controller->ShowInterstitial("level_end");  // uses up the loaded interstitial
  ads.network.CloseShownAd();
  // No frame runs between this count and the check, so the one new load belongs to the
  // ShowAdsReward call and not to the reload after a close.
  const size_t before = ads.network.loadHistory().size();
  EXPECT_EQ(ads.facade->ShowAdsReward(nullptr, "p", true), RewardAdStatus::NoVideoNoInterstitialReward);
  const auto& history = ads.network.loadHistory();
  ASSERT_EQ(history.size(), before + 1);
  EXPECT_EQ(history.back().kind, host::AdKind::Interstitial);
  EXPECT_EQ(ads.Warning(), kNoVideo);
}

// Both warnings go to the same popup. The first is still up when the second request fails, and its
// text must give way without a frame in between.
TEST(AdManagerTest, WarningsReplaceEachOther) {
  AdWorld ads({}, TypeAdsMax::Inter);
  ads.Run(2.0);
  ads.reachability.SetReachable(false);
  ads.facade->ShowAdsReward(nullptr, "p", false);
  ads.reachability.SetReachable(true);
  ads.facade->ShowAdsReward(nullptr, "p", false);
  EXPECT_EQ(ads.Warning(), kNoVideo);
}

TEST(AdManagerTest, InterstitialIds) {
  AdWorld ads;
  ads.Run(2.0);
  int closed = 0;
  ads.facade->onClosed = [&] { closed++; };
  // Id 0 answers true and calls onClosed before returning, without putting an ad on screen.
  // Callers waiting for the close can therefore carry on at once, and an empty onClosed is
  // accepted too.
  EXPECT_TRUE(ads.facade->ShowInterstitial("p", 0));
  EXPECT_EQ(closed, 1);
  ads.facade->onClosed = nullptr;
  EXPECT_TRUE(ads.facade->ShowInterstitial("p", 0));

  const size_t loads = ads.network.loadHistory().size();
  // Ids without an interstitial behind them answer false, and even asking about them must not
  // start a load.
  for (int id : {3, 4, 7, -1}) {
    EXPECT_FALSE(ads.facade->ShowInterstitial("p", id)) << id;
    EXPECT_FALSE(ads.facade->IsInterstitialLoaded(id)) << id;
  }
  EXPECT_EQ(ads.network.loadHistory().size(), loads);
  EXPECT_FALSE(ads.network.shownAd().has_value());

  EXPECT_TRUE(ads.facade->IsInterstitialLoaded(1));
  // Id 1 is the real interstitial. The callbacks come in the order opening, closed, clicked,
  // reward, and the closed one is stored on the facade, where it had been null.
  EXPECT_TRUE(ads.facade->ShowInterstitial(
      "level_end", 1, nullptr, [&] { closed++; }, nullptr, nullptr));
  ASSERT_TRUE(ads.network.shownAd().has_value());
  EXPECT_EQ(ads.network.shownAd()->kind, host::AdKind::Interstitial);
  EXPECT_TRUE(ads.facade->onClosed);
  // Nothing ready any more: the id asks for a load and answers false.
  EXPECT_FALSE(ads.facade->IsInterstitialLoaded(1));
  EXPECT_EQ(ads.network.loadHistory().back().kind, host::AdKind::Interstitial);
  // Answers false even though the interstitial is still on screen at this point.
  EXPECT_FALSE(ads.facade->HideInterstitial(1));
}

TEST(AdManagerTest, RegisterInterstitialListenerReplacesAllFour) {
  AdWorld ads;
  ads.facade->RegisterInterstitialListener([] {}, [] {}, [] {}, [](int32_t) {});
  EXPECT_TRUE(ads.facade->onOpening && ads.facade->onClosed && ads.facade->onAdClicked &&
              ads.facade->onGetReward);
  // The second call passes null for three of the four. Null overwrites the earlier callback; it
  // does not mean "leave as it is".
  ads.facade->RegisterInterstitialListener(
      nullptr, [] {}, nullptr, nullptr);
  EXPECT_FALSE(ads.facade->onOpening);
  EXPECT_TRUE(ads.facade->onClosed);
  EXPECT_FALSE(ads.facade->onAdClicked);
  EXPECT_FALSE(ads.facade->onGetReward);
}

TEST(AdManagerTest, BannerAndUnsupportedOperations) {
  // Banner is not among the fixture's default kinds, so it is asked for here.
  AdWorld ads({}, TypeAdsMax::Inter | TypeAdsMax::Reward | TypeAdsMax::Banner);
  ads.Run(2.0);
  EXPECT_TRUE(ads.facade->ShowBanner(0));
  EXPECT_TRUE(ads.network.IsAnyViewShowing(host::AdKind::Banner));
  // The network reports the view as showing at once; the overlay's object for it is looked for
  // after two frames.
  ads.Run(0.1);
  EXPECT_TRUE(ads.world.Find(services::AdOverlay::kBannerName) != nullptr);
  EXPECT_TRUE(ads.facade->HideBanner(0));
  EXPECT_FALSE(ads.network.IsAnyViewShowing(host::AdKind::Banner));
  // The view can still be found after hiding, so its background can be read here: opaque black.
  const host::AdColor colour =
      ads.network.FindView(host::AdKind::Banner, MaxMediationController::BannerAdUnitId())->background;
  EXPECT_EQ(colour.alpha, 1.0f);
  EXPECT_EQ(colour.red + colour.green + colour.blue, 0.0f);

  EXPECT_THROW(ads.facade->GetBannerHeight(), NotImplementedException);
  EXPECT_THROW(ads.facade->GetBannerWidth(), NotImplementedException);
  EXPECT_THROW(ads.facade->LoadInterstitial(1, false), NotImplementedException);
  EXPECT_THROW(ads.facade->OnBack(), NotImplementedException);
}

TEST(AdManagerTest, ASecondFacadeDestroysItself) {
  AdWorld ads;
  ads.Run(2.0);
  // A marker on the first facade: if the second one took over or reset the callbacks, the check
  // below would find it gone.
  ads.facade->onClosed = [] {};
  eng::GameObject& later = ads.world.CreateObject("Later Ads");
  // Kept inactive until its controller is set, as in the fixture, so the second facade wakes fully
  // wired and has something it could wrongly start.
  later.SetActive(false);
  auto& controller = later.AddComponent<MaxMediationController>();
  auto& second = later.AddComponent<AdManager>();
  second.MaxMediation = controller;
  const size_t loads = ads.network.loadHistory().size();
  later.SetActive(true);
  ads.world.Frame(testing_ads::kStep);
  EXPECT_EQ(AdManager::Instance(), ads.facade);
  EXPECT_TRUE(ads.facade->onClosed);
  EXPECT_EQ(ads.world.Find("Later Ads"), nullptr);
  // As long as the other tests allow for initialising and loading, so a second controller at work
  // would show up in the load history.
  ads.Run(2.0);
  EXPECT_EQ(ads.network.loadHistory().size(), loads) << "the controller was not started a second time";
}

TEST(AdManagerTest, FacadeSurvivesSceneLoads) {
  AdWorld ads;
  ads.world.RegisterScene(1, eng::SceneDef{});
  // The fixture marks just the network object to outlive a scene, so "Ads" still being there is
  // the work of its own components.
  ads.world.LoadScene(1);
  ads.world.Frame(testing_ads::kStep);
  EXPECT_EQ(AdManager::Instance(), ads.facade);
  EXPECT_NE(ads.world.Find("Ads"), nullptr);
}

TEST(AdEnumsTest, ValuesAreTheContract) {
  using Quillon::Sdk::Services::Ads::AdEnums;
  EXPECT_EQ(static_cast<int>(AdEnums::ShowType::INTERSTITIAL_REWARD), 4);
  EXPECT_EQ(static_cast<int>(AdEnums::ShowType::VIDEO_REWARD), 2);
  EXPECT_EQ(static_cast<int>(AdEnums::ShowType::BANNER), 3);
  EXPECT_EQ(static_cast<int>(AdEnums::AdLogStatus::VIEW_ONLY), 1);
  EXPECT_EQ(static_cast<int>(RewardAdStatus::NoVideoNoInterstitialReward), 3);
  // 5 is 4 + 1, two bits. Inter and Reward must both be found in it and the other three must not,
  // so a changed flag value breaks this.
  const TypeAdsMax five = static_cast<TypeAdsMax>(5);
  EXPECT_TRUE(HasFlag(five, TypeAdsMax::Inter));
  EXPECT_TRUE(HasFlag(five, TypeAdsMax::Reward));
  for (TypeAdsMax other : {TypeAdsMax::Banner, TypeAdsMax::Inter_Reward, TypeAdsMax::MRec}) {
    EXPECT_FALSE(HasFlag(five, other));
    EXPECT_FALSE(HasFlag(static_cast<TypeAdsMax>(0), other));
  }
}

}  // namespace

namespace {

// The frame loop sleeps while the world is idle: loads in flight and an ad on screen keep it
// awake, and a settled ad layer lets it rest.
TEST(AdOverlayTest, KeepsTheFrameLoopAwakeOnlyWhileItHasWork) {
  AdWorld ads;
  ads.world.Frame(testing_ads::kStep);
  EXPECT_FALSE(ads.world.IsIdle()) << "initialising";
  // Two seconds cover initialising and both loads, after which nothing should hold the loop awake.
  ads.Run(2.0);
  EXPECT_TRUE(ads.world.IsIdle()) << "both kinds loaded, nothing pending";
  ads.facade->ShowAdsReward(nullptr, "p", false);
  ads.world.Frame(testing_ads::kStep);
  EXPECT_FALSE(ads.world.IsIdle()) << "an ad on screen";
  eng::GameObject* panel = ads.world.Find(services::AdOverlay::kPanelName);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeInHierarchy());
  ads.network.CloseShownAd();
  // Long enough for the reload that follows a closed video as well; while that is in flight the
  // world would not be idle.
  ads.Run(2.0);
  EXPECT_EQ(ads.world.Find(services::AdOverlay::kPanelName), nullptr) << "the overlay is put away";
  EXPECT_TRUE(ads.world.IsIdle());
}

// A countdown past the range of int (an ad of 1e10 seconds) must count down, not read as done.
TEST(AdOverlayTest, AnEndlessCountdownNeverReadsAsARewardEarned) {
  services::SimulatedAdNetworkOptions options;
  options.adSeconds = 1e10;
  AdWorld ads(options);
  ads.Run(2.0);
  std::vector<int32_t> rewards;
  ASSERT_EQ(ads.facade->ShowAdsReward([&](int32_t amount) { rewards.push_back(amount); }, "skip_level", true),
            RewardAdStatus::ShowVideoReward);
  ads.Run(1.0);
  std::vector<std::string> shown;
  // The texts are gathered from the whole world, so the check does not depend on which object
  // holds the countdown.
  for (const eng::Text* text : ads.world.FindObjectsOfType<eng::Text>()) shown.push_back(text->text);
  // About 1e10 seconds remain, yet the label reads 86400: the displayed number is capped, while
  // the countdown itself goes on.
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Reward in 86400 s"), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "Reward earned"), shown.end());
  ads.network.CloseShownAd();
  ads.Run(0.5);
  EXPECT_TRUE(rewards.empty());
}

}  // namespace
