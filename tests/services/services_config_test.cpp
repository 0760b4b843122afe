// The services configuration file and the bounded JSON reader.
#include "services/services_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/log.h"
#include "host/json_node.h"

namespace {

// Checks that a services configuration is taken field by field over built-in defaults, and that
// the JSON reader under it keeps its limits. The configuration tests compare a loaded result with
// a default-constructed one and read the warnings from a LogCapture, which has to exist before the
// load so that it sees them. LoadServicesConfig is given a path and ParseServicesConfig a text
// with a name for it. The last test goes to JsonNode directly for lookups and for the depth and
// size bounds.
TEST(ServicesConfigTest, TheShippedFileHoldsTheDefaults) {
  eng::LogCapture log;
  const services::ServicesConfig shipped =
      services::LoadServicesConfig(std::string(CREASELY_SOURCE_DIR) + "/content/config/services.json");
  const host::ServiceSettings defaults;
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  EXPECT_EQ(shipped.settings.mediationSdkKey, defaults.mediationSdkKey);
  EXPECT_EQ(shipped.settings.mediationSdkKey.size(), 86u);
  EXPECT_EQ(shipped.settings.interstitialAdUnitId, defaults.interstitialAdUnitId);
  EXPECT_EQ(shipped.settings.rewardedAdUnitId, defaults.rewardedAdUnitId);
  EXPECT_EQ(shipped.settings.rewardedInterstitialAdUnitId, "ENTER_REWARD_INTER_AD_UNIT_ID_HERE");
  EXPECT_EQ(shipped.settings.bannerAdUnitId, defaults.bannerAdUnitId);
  EXPECT_EQ(shipped.settings.mrecAdUnitId, "");
  EXPECT_EQ(shipped.settings.attributionDevKey, "Rt7bNqLe4sJwVoXh5UyDiP");
  EXPECT_EQ(shipped.settings.shareLink, defaults.shareLink);
  EXPECT_EQ(shipped.settings.sharePicture, defaults.sharePicture);
  EXPECT_EQ(shipped.settings.shareTitle, defaults.shareTitle);
  EXPECT_EQ(shipped.settings.likedPageId, defaults.likedPageId);
  EXPECT_EQ(shipped.analyticsStatus, host::DependencyStatus::Available);
  EXPECT_TRUE(shipped.recordToFiles);
}

// One bad field costs only itself: the text mixes wrong types, an unknown backend and an
// out-of-range seed with good values, and the good ones must still arrive.
TEST(ServicesConfigTest, BadFieldsKeepTheirDefaultsAndNameNoValue) {
  eng::LogCapture log;
  const services::ServicesConfig config = services::ParseServicesConfig(
      R"({"mediation": {"backend": "cloud", "sdkKey": 42, "rewardedAdUnitId": "0123456789abcdef",
                        "simulated": {"seed": -3, "loadScript": "SF", "autoClose": "yes"}},
          "attribution": {"devKey": "OtherKey123"},
          "analytics": {"dependencyStatus": "Broken"},
          "social": []})",
      "test.json");
  EXPECT_EQ(config.mediation, "simulated");
  EXPECT_EQ(config.settings.mediationSdkKey, host::ServiceSettings{}.mediationSdkKey);
  EXPECT_EQ(config.settings.rewardedAdUnitId, "0123456789abcdef");
  EXPECT_EQ(config.simulatedAds.loadScript, "SF");
  // A negative seed is a usable number, so -3 becomes 0 instead of being dropped, but it still
  // earns a warning in the list below.
  EXPECT_EQ(config.simulatedAds.seed, 0u);  // clamped into its range
  EXPECT_FALSE(config.simulatedAds.autoClose);
  EXPECT_EQ(config.settings.attributionDevKey, "OtherKey123");
  EXPECT_EQ(config.analyticsStatus, host::DependencyStatus::Available);
  // Each entry is the dotted path a warning must contain, so a reader of the log can find the
  // field. A whole section of the wrong type, here an array for social, gets one message of its
  // own.
  for (const char* field :
       {"mediation.backend", "mediation.sdkKey", "mediation.simulated.autoClose", "mediation.simulated.seed",
        "analytics.dependencyStatus", "social is not an object"}) {
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, field)) << field;
  }
  // The key was accepted, yet its text must not show up in the log at any level.
  for (const eng::LogLine& line : log.lines()) EXPECT_EQ(line.text.find("OtherKey123"), std::string::npos);
}

TEST(ServicesConfigTest, AnUnreadableOrMalformedFileGivesTheDefaults) {
  eng::LogCapture log;
  // An unfinished object, a valid document whose root is not an object, and blanks with no value
  // in them.
  for (const std::string& text : {std::string("{"), std::string("[1]"), std::string(70000, ' ')}) {
    const services::ServicesConfig config = services::ParseServicesConfig(text, "bad.json");
    EXPECT_EQ(config.settings.attributionDevKey, host::ServiceSettings{}.attributionDevKey);
  }
  // The result is dropped because only its warning matters: three texts above plus this missing
  // path make the four counted next.
  services::LoadServicesConfig("/nonexistent/services.json");
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "using the defaults"), 4);
}

TEST(ServicesConfigTest, AFifoOrADeepNestIsRefusedWithTheDefaults) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "creasely_config_fifo";
  // A FIFO left by an interrupted run would make mkfifo fail, so the directory is cleared first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path fifo = dir / "services.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  eng::LogCapture log;
  services::LoadServicesConfig(fifo.string());  // read as a file, this would wait for a writer for ever
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "not a regular file; using the defaults"));
  // About 40,000 bytes of well-formed JSON, so nesting is the only thing wrong with it. The
  // warning checked below proves that depth was the reason for the refusal.
  const std::string deep = "{\"record\": " + std::string(20000, '[') + std::string(20000, ']') + "}";
  const services::ServicesConfig config = services::ParseServicesConfig(deep, "deep.json");
  EXPECT_EQ(config.recordToFiles, services::ServicesConfig{}.recordToFiles);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "nested deeper than"));
  std::filesystem::remove_all(dir);
}

TEST(JsonReaderTest, ReadsAndBounds) {
  const host::JsonNode root =
      host::JsonNode::Parse(R"({"data":[{"id":"7","n":3,"ok":true,"x":null}],"s":"t"})");
  ASSERT_TRUE(root.ok());
  EXPECT_EQ(root["data"].Count(), 1u);
  EXPECT_EQ(root["data"][0]["id"].Value(), "7");
  EXPECT_EQ(root["data"][0]["n"].Value(), "3");
  EXPECT_EQ(root["data"][0]["ok"].Value(), "true");
  EXPECT_EQ(root["data"][0]["x"].Value(), "");
  // Lookups on an absent node give another empty node, so a chain of any length needs no check
  // between its steps. Indexing a string or asking an array for its value is just as harmless.
  EXPECT_EQ(root["missing"]["deeper"][3].Value(), "");
  EXPECT_TRUE(root["missing"].IsEmpty());
  EXPECT_EQ(root["s"][0].Value(), "");
  EXPECT_EQ(root["data"].Value(), "");

  // Exactly kMaxDepth arrays must parse and one more must not, which pins the limit to the very
  // level.
  const std::string deep =
      std::string(host::JsonNode::kMaxDepth, '[') + std::string(host::JsonNode::kMaxDepth, ']');
  EXPECT_TRUE(host::JsonNode::Parse(deep).ok());
  EXPECT_FALSE(host::JsonNode::Parse("[" + deep + "]").ok());
  EXPECT_TRUE(host::JsonNode::Parse("\"[[[[[[[[\"").ok()) << "brackets inside a string are not nesting";
  EXPECT_FALSE(host::JsonNode::Parse("{\"a\":").ok());
  EXPECT_FALSE(host::JsonNode::Parse(std::string(host::JsonNode::kMaxBytes + 1, ' ')).ok());
}

}  // namespace
