// The mediation controller on the simulated network: the retry schedule and its resets, the
// handlers' log lines, the attribution events and what TypeAdsUse starts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ad_fixture.h"

namespace {

using testing_ads::AdWorld;
using Kind = host::AdKind;

// The game time of every load request of one kind that the network acted on.
std::vector<double> LoadTimes(const services::SimulatedAdNetwork& network, Kind kind) {
  // Requests that the network ignored are left out; counting them would make a schedule look as if
  // it had extra retries.
  std::vector<double> times;
  for (const auto& load : network.loadHistory()) {
    if (load.kind == kind && !load.ignored) times.push_back(load.at);
  }
  return times;
}

// For each failed load of the kind that was followed by another: the game time from the
// failure's event to the next load request.
std::vector<double> RetryWaits(const services::SimulatedAdNetwork& network, Kind kind) {
  std::vector<const services::SimulatedAdNetwork::LoadRecord*> loads;
  for (const auto& load : network.loadHistory()) {
    if (load.kind == kind && !load.ignored) loads.push_back(&load);
  }
  std::vector<double> waits;
  // Stops one short of the end because the last load has no successor to measure to. Written as i
  // + 1 < size, the test also holds for an empty list, where size() - 1 would wrap round.
  for (size_t i = 0; i + 1 < loads.size(); ++i) {
    // A load without a result keeps a negative resultAt and gives no wait. For example, a failure
    // at 0.5 s followed by a request at 2.5 s gives a wait of 2.
    if (loads[i]->resultAt >= 0 && !loads[i]->succeeded)
      waits.push_back(loads[i + 1]->at - loads[i]->resultAt);
  }
  return waits;
}

// A timed retry resumes in the first frame at or after its due time.
void ExpectWaits(const std::vector<double>& waits, const std::vector<double>& expected) {
  // Leaves the function when the lengths differ, so the loop cannot index past the shorter list.
  ASSERT_EQ(waits.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // The wait may not be shorter than the delay and may exceed it by one frame at most; 1e-6
    // absorbs rounding in the summed frame times.
    EXPECT_GE(waits[i], expected[i] - 1e-6) << "retry " << i + 1;
    EXPECT_LE(waits[i], expected[i] + testing_ads::kStep + 1e-6) << "retry " << i + 1;
  }
}

TEST(MediationControllerTest, RetryDelaysDoubleUpToSixtyFourAndResetOnLoad) {
  services::SimulatedAdNetworkOptions options;
  // Each letter decides the outcome of one load, in order.
  options.loadScript = "FFFFFFFFSF";  // eight failures, a success, a failure
  options.loadDelaySeconds = 0.5;
  AdWorld ads(options, TypeAdsMax::Inter);
  // The first seven waits add up to 190 s and the eight loads take 4 s, so the eighth failure
  // comes at about 194 s and its retry is due near 258 s. This run ends at 205 s, inside that last
  // wait.
  ads.Run(2 + 4 + 8 + 16 + 32 + 64 + 64 + 10 * 0.5 + 10.0);
  EXPECT_EQ(ads.controller->interstitialRetryAttempt, 8) << "eight failures, waiting on the 8th retry";
  ads.Run(64 + 2.0);  // the 8th retry loads (S), then the interstitial stays ready
  EXPECT_EQ(ads.controller->interstitialRetryAttempt, 0);
  EXPECT_TRUE(ads.controller->IsLoadInterstitial());
  // Shown and closed: the next load fails and waits 2 s again.
  ads.controller->ShowInterstitial("level_end");
  // Closing the ad starts the next load, which takes the final F of the script and fails half a
  // second later, within the one-second run.
  ads.network.CloseShownAd();
  ads.Run(1.0);
  EXPECT_EQ(ads.controller->interstitialRetryAttempt, 1);
  // The failure came 0.5 s after the close, so its 2 s retry is due at 2.5 s and this run reaches
  // 3 s.
  ads.Run(2.0);
  ASSERT_EQ(LoadTimes(ads.network, Kind::Interstitial).size(), 11u)
      << "eight failures, the success, the load after the close, its retry";
  // Nine failures were followed by another load. The delay stays at 64 from the sixth on, and the
  // 2 at the end shows that the success started the schedule afresh.
  ExpectWaits(RetryWaits(ads.network, Kind::Interstitial), {2, 4, 8, 16, 32, 64, 64, 64, 2});
}

TEST(MediationControllerTest, RetryDelayTable) {
  // The delay is 2 to the power of the attempt, with the attempt capped at 6, so 7 and 100 both
  // give 64. These powers of two are exact as floats, which makes the plain equality sound.
  const std::vector<std::pair<int, float>> table = {{0, 1},  {1, 2},  {2, 4},  {3, 8},   {4, 16},
                                                    {5, 32}, {6, 64}, {7, 64}, {100, 64}};
  for (const auto& [attempt, delay] : table)
    EXPECT_EQ(MaxMediationController::RetryDelaySeconds(attempt), delay) << attempt;
}

TEST(MediationControllerTest, RewardedRetriesLogTheirErrorCode) {
  services::SimulatedAdNetworkOptions options;
  options.loadScript = "FFS";
  options.loadDelaySeconds = 0.5;
  eng::LogCapture log;
  AdWorld ads(options, TypeAdsMax::Reward);
  // The loads fail at 0.5 s and, after waiting 2 s, at 3 s; after 4 s more the third succeeds at
  // 7.5 s. The three runs stop at 1, 4 and 9 s, each just past one of those results.
  ads.Run(1.0);
  EXPECT_EQ(ads.controller->rewardedRetryAttempt, 1);
  ads.Run(3.0);
  EXPECT_EQ(ads.controller->rewardedRetryAttempt, 2);
  ads.Run(5.0);
  EXPECT_EQ(ads.controller->rewardedRetryAttempt, 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Info, "Rewarded ad failed to load with error code: 204"), 2);
  EXPECT_EQ(log.Count(eng::LogLevel::Info, "Rewarded ad loaded"), 1);
  EXPECT_EQ(log.Count(eng::LogLevel::Info, "Mediation service initialised"), 1);
  ExpectWaits(RetryWaits(ads.network, Kind::Rewarded), {2, 4});
}

TEST(MediationControllerTest, ClickResetsTheInterstitialCountWhileLoadsFail) {
  services::SimulatedAdNetworkOptions options;
  options.loadScript = "SFFFF";
  options.loadDelaySeconds = 0.5;
  AdWorld ads(options, TypeAdsMax::Inter);
  ads.Run(1.0);
  ads.controller->ShowInterstitial("level_end");  // on screen while the next loads fail
  // A further load while the first ad is still on screen. It fails at about 1.5 s and its retry at
  // about 4 s, which gives the counts 1 and 2 below.
  ads.controller->LoadInterstitial();
  ads.Run(1.0);
  EXPECT_EQ(ads.controller->interstitialRetryAttempt, 1);
  ads.Run(2.5);
  EXPECT_EQ(ads.controller->interstitialRetryAttempt, 2);
  // The next retry is not due until about 8 s, so no load finishes between this click and the
  // check. The return to 0 can only come from the click.
  ads.network.ClickShownAd();
  ads.Run(0.1);
  EXPECT_EQ(ads.controller->interstitialRetryAttempt, 0);
  ASSERT_EQ(ads.attribution.events().size(), 2u);  // the impression, then the click
  EXPECT_EQ(ads.attribution.events()[1].name, "event_interstitial_ad_clicked");
  EXPECT_EQ(ads.attribution.events()[1].values,
            (host::EventValues{{"interstitial_ad_clicked", "level_end"}}));
}

TEST(MediationControllerTest, AttributionEventsCarryThePlacementAsShown) {
  // The empty placement goes through the same steps, to show that it is sent as it is and not
  // replaced or left out.
  for (const std::string placement : {"level_end", ""}) {
    AdWorld ads;
    ads.Run(2.0);
    eng::LogCapture log;
    ads.controller->ShowInterstitial(placement);
    ads.Run(0.1);
    ads.network.ClickShownAd();
    ads.network.CloseShownAd();
    ads.Run(2.0);
    ads.controller->ShowRewardedAd(placement);
    ads.Run(0.1);
    ads.network.ClickShownAd();
    ads.network.CloseShownAd();
    ads.Run(0.1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "InterstitialDisplayedEvent"));
    std::vector<std::pair<std::string, host::EventValues>> sent;
    for (const auto& e : ads.attribution.events()) sent.emplace_back(e.name, e.values);
    // The three events do not follow one pattern. The impression uses its event name again as the
    // key, the clicks use shorter keys of their own, and displaying the rewarded video sends
    // nothing.
    const std::vector<std::pair<std::string, host::EventValues>> expected = {
        {"event_interstitial_ad_impression", {{"event_interstitial_ad_impression", placement}}},
        {"event_interstitial_ad_clicked", {{"interstitial_ad_clicked", placement}}},
        {"event_video_reward_clicked", {{"clicked_video", placement}}},
    };
    EXPECT_EQ(sent, expected) << "placement '" << placement << "'";
    EXPECT_EQ(ads.controller->rewardedRetryAttempt, 0);
  }
}

TEST(MediationControllerTest, RewardedHandlersLogTheirLines) {
  AdWorld ads;
  ads.Run(2.0);
  eng::LogCapture log;
  // The interstitial keeps the screen, so the rewarded video is refused with -23. Once the
  // interstitial is closed, the same call displays the video.
  ads.controller->ShowInterstitial("a");  // on screen: the rewarded video cannot display
  ads.controller->ShowRewardedAd("b");
  ads.Run(0.1);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Rewarded ad failed to display with error code: -23"));
  ads.network.CloseShownAd();
  ads.Run(2.0);
  ads.controller->ShowRewardedAd("b");
  ads.Run(0.1);
  ads.network.CloseShownAd();
  ads.Run(0.1);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Rewarded ad displayed"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Rewarded ad dismissed"));
}

TEST(MediationControllerTest, RewardedInterstitialHandlers) {
  AdWorld ads;
  eng::LogCapture log;
  int rewards = 0;
  ads.facade->onGetReward = [&](int32_t amount) { rewards += amount; };
  // The handlers are called directly, since no event of this kind arrives by itself. The codes 7
  // and 9 are arbitrary and only have to reappear in the log lines.
  ads.controller->OnRewardedInterstitialAdFailedEvent("u", 7);
  EXPECT_EQ(ads.controller->rewardedInterstitialRetryAttempt, 1);
  ads.controller->OnRewardedInterstitialAdLoadedEvent("u");
  EXPECT_EQ(ads.controller->rewardedInterstitialRetryAttempt, 0);
  ads.controller->OnRewardedInterstitialAdFailedToDisplayEvent("u", 9);
  ads.controller->OnRewardedInterstitialAdDisplayedEvent("u");
  ads.controller->OnRewardedInterstitialAdClickedEvent("u");
  ads.controller->OnRewardedInterstitialAdDismissedEvent("u");
  // Pays through the same onGetReward slot of the facade that the test filled above, with an
  // amount of 1.
  ads.controller->OnRewardedInterstitialAdReceivedRewardEvent("u");
  EXPECT_EQ(rewards, 1);
  for (const char* line :
       {"Rewarded interstitial ad failed to load with error code: 7", "Rewarded interstitial ad loaded",
        "Rewarded interstitial ad failed to display with error code: 9", "Rewarded interstitial ad displayed",
        "Rewarded interstitial ad clicked", "Rewarded interstitial ad dismissed",
        "Rewarded interstitial ad received reward"}) {
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, line)) << line;
  }
  // The placeholder unit never loads, so the kind never becomes ready.
  ads.Run(3.0);
  EXPECT_FALSE(ads.controller->IsRewardedInterstitialAdReady());
}

TEST(MediationControllerTest, WithoutRewardNoVideoIsLoadedOrShown) {
  AdWorld ads({}, TypeAdsMax::Inter);
  ads.Run(2.0);
  EXPECT_TRUE(LoadTimes(ads.network, Kind::Rewarded).empty());
  // Any refusal will do here; the test only rules out the status that says a video is being shown.
  EXPECT_NE(ads.facade->ShowAdsReward(nullptr, "p", false), RewardAdStatus::ShowVideoReward);
}

TEST(MediationControllerTest, WithoutInterFailuresAreNotRetried) {
  services::SimulatedAdNetworkOptions options;
  options.loadScript = "F";
  AdWorld ads(options, TypeAdsMax::Reward);
  ads.Run(0.5);
  const size_t before = LoadTimes(ads.network, Kind::Interstitial).size();
  EXPECT_EQ(before, 0u);
  // Although it reads like a plain question, this call makes the controller request a load. It is
  // the only interstitial request here, as the Reward type starts none.
  ads.facade->IsInterstitialLoaded(1);  // reaches the service
  // Ten seconds is far more than the 2 s of a first retry, so a single load in the history means
  // that no retry was scheduled.
  ads.Run(10.0);
  EXPECT_EQ(LoadTimes(ads.network, Kind::Interstitial).size(), 1u);
  EXPECT_EQ(ads.controller->interstitialRetryAttempt, 0);
}

TEST(MediationControllerTest, RewardWithAnEmptySlotDoesNothing) {
  AdWorld ads;
  ads.Run(2.0);
  // Calling an empty std::function throws, so the reward handler has to test the slot first. The
  // test passes by getting to its end.
  ads.facade->onGetReward = nullptr;
  ads.controller->ShowRewardedAd("p");
  ads.Run(6.0);  // the reward event arrives and finds no slot
  ads.network.CloseShownAd();
  ads.Run(0.1);
  EXPECT_FALSE(ads.facade->onGetReward);
}

TEST(MediationControllerTest, StartsWithTheAttributionDeviceIdAndTheKey) {
  // Capturing starts before the world is built, so the lines written while the service starts are
  // searched for the key as well.
  eng::LogCapture log;
  AdWorld ads;
  EXPECT_EQ(ads.network.userId(), "device-test-1");
  EXPECT_TRUE(ads.network.hasSdkKey());
  ads.Run(2.0);
  const std::string key = host::CurrentServiceSettings().mediationSdkKey;
  for (const eng::LogLine& line : log.lines()) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
}

// The two view toggles: each shows its view when its flag is down and hides it when up, then
// flips the flag; ShowBanner and HideBanner leave the banner's flag alone.
TEST(MediationControllerTest, TheViewTogglesShowAndHideByTheirOwnFlags) {
  // Pointers to the toggle and to its flag let one loop check both views, so each is held to the
  // same sequence.
  struct Case {
    const char* name;
    TypeAdsMax type;
    Kind kind;
    void (MaxMediationController::*toggle)();
    bool MaxMediationController::*flag;
  } const cases[] = {
      {"banner", TypeAdsMax::Banner, Kind::Banner, &MaxMediationController::ToggleBannerVisibility,
       &MaxMediationController::isBannerShowing},
      {"medium rectangle", TypeAdsMax::MRec, Kind::MRec, &MaxMediationController::ToggleMRecVisibility,
       &MaxMediationController::isMRecShowing},
  };
  host::ServiceSettings settings;
  settings.mrecAdUnitId = "7a1c9e3f5b0d2846";  // the shipped medium rectangle has no unit
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdWorld ads({}, c.type, settings);
    ads.Run(0.5);
    MaxMediationController& controller = *ads.controller;
    const std::string unit = c.kind == Kind::Banner ? MaxMediationController::BannerAdUnitId()
                                                    : MaxMediationController::MRecAdUnitId();
    // The pointer is kept across both toggles, so view->showing below reads the network's current
    // state each time.
    const services::SimulatedAdNetwork::View* view = ads.network.FindView(c.kind, unit);
    ASSERT_NE(view, nullptr) << "the view is created at start";
    EXPECT_EQ(view->position, host::AdViewPosition::BottomCenter);
    EXPECT_FALSE(view->showing);
    EXPECT_FALSE(controller.*c.flag);
    (controller.*c.toggle)();
    EXPECT_TRUE(view->showing);
    EXPECT_TRUE(controller.*c.flag);
    (controller.*c.toggle)();
    EXPECT_FALSE(view->showing);
    EXPECT_FALSE(controller.*c.flag);
  }
}

TEST(MediationControllerTest, ShowingTheBannerLeavesTheToggleFlagAlone) {
  AdWorld ads({}, TypeAdsMax::Banner);
  ads.Run(0.5);
  MaxMediationController& controller = *ads.controller;
  controller.ShowBanner();
  EXPECT_TRUE(ads.network.IsAnyViewShowing(Kind::Banner));
  EXPECT_FALSE(controller.isBannerShowing);
  controller.ToggleBannerVisibility();  // the flag is down: the toggle shows (it already shows)
  EXPECT_TRUE(ads.network.IsAnyViewShowing(Kind::Banner));
  EXPECT_TRUE(controller.isBannerShowing);
  // The banner is now hidden while the flag is still up. The next toggle would therefore hide once
  // more and lower the flag, and only the one after it would show the banner.
  controller.HideBanner();
  EXPECT_FALSE(ads.network.IsAnyViewShowing(Kind::Banner));
  EXPECT_TRUE(controller.isBannerShowing);
}

TEST(MediationControllerTest, TheShippedMediumRectangleHasNoUnitAndNeverShows) {
  eng::LogCapture log;
  AdWorld ads({}, TypeAdsMax::MRec);
  ads.Run(0.5);
  const services::SimulatedAdNetwork::View* view = ads.network.FindView(Kind::MRec, "");
  ASSERT_NE(view, nullptr) << "created for the empty unit at the bottom centre";
  EXPECT_EQ(view->position, host::AdViewPosition::BottomCenter);
  // The network answers with a warning and shows nothing, and the controller flips its flag
  // without looking at the outcome. The flag records what was last asked for, not what is on
  // screen.
  ads.controller->ToggleMRecVisibility();
  EXPECT_TRUE(ads.controller->isMRecShowing) << "the flag follows the toggle";
  EXPECT_FALSE(ads.network.IsAnyViewShowing(Kind::MRec));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no medium rectangle view to show"));
}

}  // namespace
