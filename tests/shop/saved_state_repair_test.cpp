// The start-up repair of a saved state left half changed by a kill in an older build, or damaged:
// one Selected track and theme, the index naming it, no reveal lost behind the saved level.
#include "shop/saved_state_repair.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"

namespace {

struct RepairCase {
  const char* name;
  std::map<std::string, int> stored;
  std::map<std::string, int> expected;  // after the repair (keys absent here are left as stored)
  std::vector<std::string> repairedKeys;
};

const RepairCase kCases[] = {
    {"FreshInstall", {}, {}, {}},
    {"ThemeKilledBetweenItsTwoStatuses",  // 1 -> 3: the new one written, the old one not yet
     {{"CurrentThemesIndex", 3},
      {"Themes1Status", 2},
      {"Themes3Status", 2},
      {"Themes0Status", 1},
      {"Themes2Status", 1}},
     {{"Themes1Status", 1}, {"Themes3Status", 2}, {"CurrentThemesIndex", 3}},
     {"Themes1Status"}},
    {"TrackKilledAfterItsIndex",  // 1 -> 4: the index written, neither status
     {{"CurrentTrackIndex", 4},
      {"Track0Status", 1},
      {"Track1Status", 2},
      {"Track2Status", 1},
      {"Track3Status", 1},
      {"Track4Status", 1}},
     {{"Track1Status", 1}, {"Track4Status", 2}, {"CurrentTrackIndex", 4}},
     {"Track1Status", "Track4Status"}},
    {"NoTrackSelectedAtAll",
     {{"CurrentTrackIndex", 0}, {"CurrentLevel", 9}, {"Track0Status", 1}, {"Track1Status", 1}},
     {{"Track0Status", 2}, {"Track1Status", 1}},
     {"Track0Status"}},
    {"IndexNamesALockedTrack",  // never paid for: the selected one stays in use
     {{"CurrentTrackIndex", 1}, {"CurrentLevel", 9}, {"Track0Status", 2}, {"Track1Status", 0}},
     {{"CurrentTrackIndex", 0}, {"Track0Status", 2}, {"Track1Status", 0}},
     {"CurrentTrackIndex"}},
    {"IndexOutsideTheList",
     {{"CurrentThemesIndex", 40}, {"Themes0Status", 2}},
     {{"CurrentThemesIndex", 0}, {"Themes0Status", 2}},
     {"CurrentThemesIndex"}},
    {"RevealLostBehindTheSavedLevel",  // killed after "CurrentLevel" 8 was saved, before the offer's status
     {{"CurrentLevel", 8}},
     {{"Track1Status", 0}},
     {"Track1Status"}},
    {"OnTheOfferLevelNothingIsDueYet", {{"CurrentLevel", 7}}, {}, {}},
    {"EveryOfferBehindALateLevel",
     {{"CurrentLevel", 106}, {"Track3Status", 1}, {"Themes2Status", 9}},
     {{"Track1Status", 0},
      {"Track3Status", 1},
      {"Track10Status", 0},
      {"Themes2Status", 0},
      {"Themes5Status", 0}},
     {"Track1Status", "Track2Status", "Track4Status", "Track5Status", "Track6Status", "Track7Status",
      "Track8Status", "Track9Status", "Track10Status", "Themes1Status", "Themes2Status", "Themes3Status",
      "Themes4Status", "Themes5Status"}},
};

class SavedStateRepairTest : public testing::TestWithParam<RepairCase> {
 protected:
  void SetUp() override { eng::SetCurrentPreferences(&prefs_); }
  void TearDown() override { eng::SetCurrentPreferences(nullptr); }
  eng::MemoryPreferences prefs_;
};

TEST_P(SavedStateRepairTest, MendsWhatIsHalfChangedAndNamesEachKeyOnce) {
  const RepairCase& c = GetParam();
  for (const auto& [key, value] : c.stored) prefs_.SetInt(key, value);
  eng::LogCapture log;
  EXPECT_EQ(SavedStateRepair::Run(), static_cast<int>(c.repairedKeys.size()));
  for (const auto& [key, value] : c.expected) EXPECT_EQ(prefs_.GetInt(key, -99), value) << key;
  for (const std::string& key : c.repairedKeys) {
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "repaired " + key + " ("), 1) << key;
  }
  EXPECT_EQ(log.lines().size(), c.repairedKeys.size());
  // A store that needs nothing gets nothing written, not even defaults.
  if (c.stored.empty()) {
    EXPECT_EQ(prefs_.Count(), 0u);
  }
  // Mended once, it stays mended.
  log.Clear();
  EXPECT_EQ(SavedStateRepair::Run(), 0);
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(States, SavedStateRepairTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RepairCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
