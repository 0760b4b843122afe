// The localStorage store, run under node against the Map-backed localStorage of
// node_storage.js. Opening a second store over the same storage is what a page reload does.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include "engine/log.h"
#include "platform/web/web_preferences.h"

namespace {

EM_JS(void, test_storage_reset, (), {
  localStorage.clear();
  creaselyStorageControl.refuseWrites = false;
  creaselyStorageControl.blocked = false;
});
EM_JS(void, test_storage_put, (const char* name, const char* value), {
  localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
});
// The raw item, or "<absent>".
EM_JS(char*, test_storage_raw, (const char* name), {
  var v = localStorage.getItem(UTF8ToString(name));
  if (v === null) v = "<absent>";
  var size = lengthBytesUTF8(v) + 1;
  var text = _malloc(size);
  stringToUTF8(v, text, size);
  return text;
});
EM_JS(int, test_storage_count, (), { return localStorage.length; });
EM_JS(void, test_storage_refuse_writes, (int refuse), { creaselyStorageControl.refuseWrites = !!refuse; });
EM_JS(void, test_storage_block, (int blocked), { creaselyStorageControl.blocked = !!blocked; });

std::string Raw(const std::string& name) {
  char* text = test_storage_raw(name.c_str());
  std::string copy(text);
  std::free(text);
  return copy;
}

class WebPreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override { test_storage_reset(); }
  void TearDown() override { test_storage_reset(); }
  eng::LogCapture log;
};

TEST_F(WebPreferencesTest, ValuesSetSurviveAReloadAsNamespacedItems) {
  {
    auto prefs = web::WebPreferences::Open();
    ASSERT_TRUE(prefs->IsPersistent());
    prefs->SetInt("CurrentLevel", 4);
    prefs->SetInt("Track12Status", -1);
    prefs->SetString("FBNextInvitableFriends", "cursor:after=Q2x");
    prefs->SetString("Empty", "");
  }
  EXPECT_EQ(Raw("creasely:CurrentLevel"), "4");
  EXPECT_EQ(Raw("creasely:Track12Status"), "-1");
  EXPECT_EQ(Raw("creasely:FBNextInvitableFriends"), "s:cursor:after=Q2x");

  auto reloaded = web::WebPreferences::Open();
  EXPECT_EQ(reloaded->GetInt("CurrentLevel", 1), 4);
  EXPECT_EQ(reloaded->GetInt("Track12Status", 2), -1);
  EXPECT_EQ(reloaded->GetString("FBNextInvitableFriends", ""), "cursor:after=Q2x");
  EXPECT_TRUE(reloaded->HasKey("Empty"));
  EXPECT_EQ(reloaded->GetString("Empty", "default"), "");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(WebPreferencesTest, ReadsSupplyDefaultsWithoutWritingThem) {
  auto prefs = web::WebPreferences::Open();
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 1);
  EXPECT_EQ(prefs->GetString("FBNextInvitableFriends", "none"), "none");
  EXPECT_FALSE(prefs->HasKey("CurrentLevel"));
  EXPECT_EQ(test_storage_count(), 0);
}

TEST_F(WebPreferencesTest, ItemsOutsideTheNamespaceAreNotTheGames) {
  test_storage_put("CurrentLevel", "9");
  test_storage_put("other:CurrentLevel", "8");
  auto prefs = web::WebPreferences::Open();
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 1);
  prefs->SetInt("CurrentLevel", 3);
  EXPECT_EQ(Raw("CurrentLevel"), "9");
  EXPECT_EQ(Raw("other:CurrentLevel"), "8");
}

TEST_F(WebPreferencesTest, SettingTheOtherKindReplacesTheValue) {
  auto prefs = web::WebPreferences::Open();
  prefs->SetInt("Key", 5);
  prefs->SetString("Key", "text");
  EXPECT_EQ(prefs->GetInt("Key", -7), -7);
  auto reloaded = web::WebPreferences::Open();
  EXPECT_EQ(reloaded->GetInt("Key", -7), -7);
  EXPECT_EQ(reloaded->GetString("Key", ""), "text");
}

TEST_F(WebPreferencesTest, AStoredValueThatIsNotAnIntReadsAsTheDefaultWithAWarning) {
  test_storage_put("creasely:CurrentLevel", "12abc");
  test_storage_put("creasely:MusicEnable", "1");
  auto prefs = web::WebPreferences::Open();
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 1);
  EXPECT_FALSE(prefs->HasKey("CurrentLevel"));
  EXPECT_EQ(prefs->GetInt("MusicEnable", 0), 1) << "one bad item must not cost the others";
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "CurrentLevel"));
  EXPECT_EQ(Raw("creasely:CurrentLevel"), "12abc") << "reading never rewrites what the player's storage holds";

  prefs->SetInt("CurrentLevel", 6);
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 6);
  EXPECT_EQ(web::WebPreferences::Open()->GetInt("CurrentLevel", 1), 6);
}

TEST_F(WebPreferencesTest, ARefusedWriteIsLoggedAndTheValueLastsTheRun) {
  auto prefs = web::WebPreferences::Open();
  prefs->SetInt("CurrentLevel", 2);
  test_storage_refuse_writes(1);
  prefs->SetInt("CurrentLevel", 3);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "CurrentLevel"));
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 3);
  test_storage_refuse_writes(0);
  EXPECT_EQ(web::WebPreferences::Open()->GetInt("CurrentLevel", 1), 2) << "the last value that was written";
}

TEST_F(WebPreferencesTest, BlockedStorageKeepsValuesInMemoryForTheRun) {
  test_storage_put("creasely:CurrentLevel", "5");
  test_storage_block(1);
  auto prefs = web::WebPreferences::Open();
  EXPECT_FALSE(prefs->IsPersistent());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "localStorage is not available"));
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 1);
  prefs->SetInt("CurrentLevel", 7);
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 7);
  test_storage_block(0);
  EXPECT_EQ(Raw("creasely:CurrentLevel"), "5");
}

struct DecodeCase {
  const char* item;
  std::optional<int32_t> asInt;
  std::optional<std::string> asString;
};

class DecodeStoredValueTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeStoredValueTest, ItemTextGivesItsValueOrNone) {
  const DecodeCase& c = GetParam();
  const auto value = web::DecodeStoredValue(c.item);
  if (!c.asInt && !c.asString) {
    EXPECT_FALSE(value.has_value()) << "'" << c.item << "'";
    return;
  }
  ASSERT_TRUE(value.has_value()) << "'" << c.item << "'";
  if (c.asInt) {
    ASSERT_TRUE(std::holds_alternative<int32_t>(*value)) << c.item;
    EXPECT_EQ(std::get<int32_t>(*value), *c.asInt);
  } else {
    ASSERT_TRUE(std::holds_alternative<std::string>(*value)) << c.item;
    EXPECT_EQ(std::get<std::string>(*value), *c.asString);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Items, DecodeStoredValueTest,
    ::testing::Values(DecodeCase{"4", 4, std::nullopt}, DecodeCase{"-1", -1, std::nullopt},
                      DecodeCase{"2147483647", 2147483647, std::nullopt},
                      DecodeCase{"-2147483648", INT32_MIN, std::nullopt},
                      DecodeCase{"2147483648", std::nullopt, std::nullopt},
                      DecodeCase{"-2147483649", std::nullopt, std::nullopt},
                      DecodeCase{"", std::nullopt, std::nullopt}, DecodeCase{"12abc", std::nullopt, std::nullopt},
                      DecodeCase{" 5", std::nullopt, std::nullopt}, DecodeCase{"5 ", std::nullopt, std::nullopt},
                      DecodeCase{"+5", std::nullopt, std::nullopt}, DecodeCase{"1.5", std::nullopt, std::nullopt},
                      DecodeCase{"0x10", std::nullopt, std::nullopt}, DecodeCase{"-", std::nullopt, std::nullopt},
                      DecodeCase{"s:", std::nullopt, ""}, DecodeCase{"s:12", std::nullopt, "12"},
                      DecodeCase{"s:s:x", std::nullopt, "s:x"}));

}  // namespace
