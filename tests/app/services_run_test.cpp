// Fifty levels of the whole game, headless, with the outside services composed as the entry
// points compose them and the simulated ad network failing one load in three. After each level
// a rewarded video is asked for as the skip control does, and every third level an interstitial
// is shown and tapped. Checked afterwards: every retry in the log waited what the schedule
// says, no service event ran off the main thread, and the services' JSON-lines files hold one
// well-formed record per call that reached them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "engine/log.h"
#include "engine/text.h"
#include "host/ad_mediation.h"
#include "host/service_settings.h"
#include "host/social_client.h"
#include "level/popup_rate.h"
#include "sdk/services/ad_manager.h"
#include "sdk/services/max_mediation_controller.h"
#include "services/memory_social_client.h"
#include "services/recording_attribution.h"
#include "services/simulated_ad_network.h"
#include "settings/popup_warning.h"

namespace {

namespace fs = std::filesystem;
using Quillon::Sdk::Services::Ads::AdManager;

constexpr int kLevels = 50;
constexpr double kFrame = 1.0 / 60.0;

std::vector<nlohmann::json> ReadJsonLines(const fs::path& path, int& malformed) {
  std::vector<nlohmann::json> records;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
      malformed++;
      continue;
    }
    records.push_back(std::move(record));
  }
  return records;
}

// Replays the network's log: each failed load of a kind must be followed by a load request of
// that kind 2^min(6, consecutive failures) seconds later (within a frame). Returns the waits
// checked, by kind.
std::map<std::string, std::vector<double>> CheckRetrySchedule(const eng::LogCapture& log) {
  struct Kind {
    int attempt = 0;
    std::vector<double> requests;
    std::vector<std::pair<double, double>> expected;  // failure time, wait
  };
  std::map<std::string, Kind> kinds;
  const std::string prefix = "simulated ads: ";
  for (const eng::LogLine& line : log.lines()) {
    if (line.text.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string text = line.text.substr(prefix.size());
    // "load <kind> at <t> s ..." or "<kind> <what> at <t> s ..."
    const size_t at = text.find(" at ");
    if (at == std::string::npos) continue;
    const double time = std::stod(text.substr(at + 4));
    if (text.compare(0, 5, "load ") == 0) {
      kinds[text.substr(5, at - 5)].requests.push_back(time);
      continue;
    }
    std::string name, what;
    for (const char* w : {" loaded", " load failed", " clicked"}) {
      const std::string suffix = w;
      if (at >= suffix.size() && text.compare(at - suffix.size(), suffix.size(), suffix) == 0) {
        name = text.substr(0, at - suffix.size());
        what = suffix.substr(1);
      }
    }
    if (name.empty()) continue;
    Kind& kind = kinds[name];
    if (what == "loaded") {
      kind.attempt = 0;
    } else if (what == "clicked") {
      if (name == "interstitial") kind.attempt = 0;
    } else {
      kind.attempt++;
      kind.expected.emplace_back(time, std::pow(2.0, std::min(6, kind.attempt)));
    }
  }
  std::map<std::string, std::vector<double>> checked;
  for (const auto& [name, kind] : kinds) {
    for (const auto& [failedAt, wait] : kind.expected) {
      bool found = false;
      for (double t : kind.requests)
        found = found || (t >= failedAt + wait - 1e-3 && t <= failedAt + wait + kFrame + 1e-3);
      // A retry still pending when the run ended is not a miss.
      const bool pending = failedAt + wait > kind.requests.back() && failedAt + wait > failedAt;
      EXPECT_TRUE(found || pending) << name << ": no load " << wait << " s after the failure at " << failedAt;
      if (found) checked[name].push_back(wait);
    }
  }
  return checked;
}

TEST(ServicesRun, FiftyLevelsWithAFlakyAdNetwork) {
  const fs::path dir = fs::path(CREASELY_BINARY_DIR) / "services_run";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path config = dir / "services.json";
  std::ofstream(config) << R"({"mediation": {"simulated": {"loadScript": "SSF", "loadDelaySeconds": 0.5,
                               "adSeconds": 1.0, "autoClose": true}}})";

  eng::LogCapture log;
  eng::MemoryPreferences prefs;
  game_test::Game game(prefs, game_test::kContent, [&](app::GameComposition& c) {
    c.servicesConfig = config.string();
    c.dataDir = (dir / "data").string();
  });
  auto* network = dynamic_cast<services::SimulatedAdNetwork*>(&host::CurrentAdMediation());
  auto* social = dynamic_cast<services::MemorySocialClient*>(&host::CurrentSocialClient());
  ASSERT_NE(network, nullptr);
  ASSERT_NE(social, nullptr);
  ASSERT_TRUE(game.RunUntilPlaying());
  AdManager* facade = AdManager::Instance();
  ASSERT_NE(facade, nullptr);

  int rewards = 0, videos = 0, noVideo = 0, interstitials = 0;
  const int firstLevel = game.CurrentLevel();
  for (int played = 0; played < kLevels; ++played) {
    const int level = game.CurrentLevel();
    ASSERT_TRUE(game.PlaySolution()) << "level " << level;
    ASSERT_GE(game.RunUntil([&] { return game.CurrentLevel() == level + 1 && game.controller(); }, 900), 0)
        << "level " << level << " did not move on";
    // Popups the level manager opened are dismissed as a player would.
    if (PopupRate* rate = game.Get<PopupRate>(); rate && rate->gameObject().activeInHierarchy()) {
      rate->gameObject().SetActive(false);
    }
    const RewardAdStatus status = facade->ShowAdsReward([&](int32_t) { rewards++; }, "skip_level", true);
    if (status == RewardAdStatus::ShowVideoReward) {
      videos++;
      ASSERT_GE(game.RunUntil([&] { return !network->shownAd().has_value(); }, 300), 0);
    } else {
      // A retry still pending: the player is told and closes the warning.
      ASSERT_EQ(status, RewardAdStatus::NoVideoNoInterstitialReward);
      PopupWarning* warning = game.Get<PopupWarning>();
      ASSERT_NE(warning, nullptr);
      ASSERT_TRUE(warning->gameObject().activeInHierarchy());
      EXPECT_EQ(warning->warningText->text, "No Video reward! Please try again later!");
      warning->Close();
      noVideo++;
    }
    if (played % 3 == 2 && facade->ShowInterstitial("level_end", 1)) {
      interstitials++;
      game.Run(2);
      network->ClickShownAd();
      ASSERT_GE(game.RunUntil([&] { return !network->shownAd().has_value(); }, 300), 0);
    }
    game.Run(30);
  }
  EXPECT_EQ(game.CurrentLevel(), firstLevel + kLevels);
  EXPECT_EQ(rewards, videos) << "every video watched to the end rewards once";
  EXPECT_GT(videos, 10);
  EXPECT_EQ(videos + noVideo, kLevels);
  EXPECT_GT(interstitials, 3);

  // One load in three failed, and every retry waited what the schedule says.
  EXPECT_GT(network->loadsFailed(), 10);
  const auto checked = CheckRetrySchedule(log);
  size_t retries = 0;
  for (const auto& [name, waits] : checked) retries += waits.size();
  EXPECT_GE(retries, static_cast<size_t>(network->loadsFailed()) - 2);
  std::printf(
      "%d levels: %d loads, %d failed, %zu retries checked, %d videos, %d without, %d interstitials, %d "
      "events\n",
      kLevels, network->loadsRequested(), network->loadsFailed(), retries, videos, noVideo, interstitials,
      network->eventsDelivered());
  EXPECT_EQ(network->offMainThreadEvents(), 0);
  EXPECT_EQ(social->offMainThreadCallbacks(), 0);
  EXPECT_GT(network->eventsDelivered(), 100);

  // The services' records: one well-formed line per call, numbered in order.
  int malformed = 0;
  const auto attribution = ReadJsonLines(dir / "data" / "attribution.jsonl", malformed);
  const auto analytics = ReadJsonLines(dir / "data" / "analytics.jsonl", malformed);
  EXPECT_EQ(malformed, 0);
  auto* recording = dynamic_cast<services::RecordingAttribution*>(&host::CurrentAttribution());
  ASSERT_NE(recording, nullptr);
  int events = 0;
  for (size_t i = 0; i < attribution.size(); ++i) {
    EXPECT_EQ(attribution[i].value("seq", 0L), static_cast<long>(i + 1));
    EXPECT_EQ(attribution[i].value("service", ""), "attribution");
    if (attribution[i].value("call", "") == "event") events++;
    EXPECT_EQ(attribution[i].dump().find(host::CurrentServiceSettings().attributionDevKey),
              std::string::npos);
  }
  EXPECT_EQ(events, static_cast<int>(recording->events().size()));
  EXPECT_EQ(events, 2 * interstitials + 0) << "an impression and a click per interstitial";
  EXPECT_EQ(attribution.size(), recording->events().size() + 3) << "debug, init, start, then the events";
  std::vector<std::string> calls;
  for (const auto& record : analytics) calls.push_back(record.value("call", ""));
  EXPECT_EQ(calls, (std::vector<std::string>{"check_dependencies", "dependencies_checked", "default_app",
                                             "set_session_timeout"}));
}

}  // namespace
