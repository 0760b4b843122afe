/*
 * Pins down which preference keys the static SaveLoadManager calls touch, which defaults they give
 * on an empty store, and how stored numbers turn into flags. The fixture installs a recording
 * store as the current preferences, so each call leaves its keys in two lists while the values
 * land in a plain memory store inside. Tables of lambdas drive the default and the save tests, one
 * row per case. Tests that need existing values write them to the inner store directly, which
 * keeps that setup out of the recorded lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "settings/item_status.h"
#include "settings/save_load_manager.h"

namespace {

// A memory store that notes every key read and written.
class RecordingPreferences final : public eng::Preferences {
 public:
  int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
    // The key is noted before the lookup, so a read that falls back to its default is recorded as
    // well.
    reads.emplace_back(key);
    return store.GetInt(key, defaultValue);
  }
  void SetInt(std::string_view key, int32_t value) override {
    writes.emplace_back(key);
    store.SetInt(key, value);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    reads.emplace_back(key);
    return store.GetString(key, defaultValue);
  }
  void SetString(std::string_view key, std::string_view value) override {
    writes.emplace_back(key);
    store.SetString(key, value);
  }
  // Passed on without being noted, so a presence check would not show up in the lists the tests
  // compare.
  bool HasKey(std::string_view key) const override { return store.HasKey(key); }

  // Clears both lists but keeps the stored values, so one call can be looked at alone against the
  // same store.
  void Forget() {
    reads.clear();
    writes.clear();
  }

  eng::MemoryPreferences store;
  // Mutable because the getters are const in the interface yet must append here.
  mutable std::vector<std::string> reads;
  std::vector<std::string> writes;
};

class SavedStateTest : public testing::Test {
 protected:
  void SetUp() override { eng::SetCurrentPreferences(&prefs_); }
  // The current store is a raw pointer to a member of this fixture, so it is withdrawn before that
  // member is destroyed.
  void TearDown() override { eng::SetCurrentPreferences(nullptr); }

  RecordingPreferences prefs_;
};

using Keys = std::vector<std::string>;

// One load call on an empty store, with the one key it may read and the number it must give. Flags
// are widened to int so that one table can hold both kinds.
struct FreshRead {
  const char* name;
  std::function<int()> load;
  const char* key;
  int expected;
};

// Index 0 of tracks and themes defaults to 2, the value of ItemStatus::Selected, while the other
// indices tried default to -1. Index 12 checks that a two-digit number goes into the key whole, as
// Track12Status.
const FreshRead FRESH_READS[] = {
    {"CurrentLevel", [] { return SaveLoadManager::LoadCurrentLevel(); }, "CurrentLevel", 1},
    {"HapticEnable", [] { return int{SaveLoadManager::LoadHapticEnable()}; }, "HapticEnable", 1},
    {"MusicEnable", [] { return int{SaveLoadManager::LoadMusicEnable()}; }, "MusicEnable", 1},
    {"SoundEnable", [] { return int{SaveLoadManager::LoadSoundEnable()}; }, "SoundEnable", 1},
    {"CurrentTrackIndex", [] { return SaveLoadManager::LoadCurrentTrackIndex(); }, "CurrentTrackIndex", 0},
    {"CurrentThemesIndex", [] { return SaveLoadManager::LoadCurrentThemesIndex(); }, "CurrentThemesIndex", 0},
    {"Track0", [] { return SaveLoadManager::LoadTrackStatus(0); }, "Track0Status", 2},
    {"Track1", [] { return SaveLoadManager::LoadTrackStatus(1); }, "Track1Status", -1},
    {"Track12", [] { return SaveLoadManager::LoadTrackStatus(12); }, "Track12Status", -1},
    {"Themes0", [] { return SaveLoadManager::LoadThemesStatus(0); }, "Themes0Status", 2},
    {"Themes3", [] { return SaveLoadManager::LoadThemesStatus(3); }, "Themes3Status", -1},
};

TEST_F(SavedStateTest, FreshInstallReadsTheDefaultsFromTheNamedKeyAndWritesNothing) {
  for (const FreshRead& read : FRESH_READS) {
    SCOPED_TRACE(read.name);
    prefs_.Forget();
    EXPECT_EQ(read.load(), read.expected);
    // Comparing the whole list also fails on a second read of the same key or a read of another
    // one.
    EXPECT_EQ(prefs_.reads, Keys{read.key});
    EXPECT_TRUE(prefs_.writes.empty());
  }
  prefs_.Forget();
  EXPECT_EQ(SaveLoadManager::LoadFBNextInvitableFriends(), "");
  EXPECT_EQ(prefs_.reads, Keys{"FBNextInvitableFriends"});
  // Still empty after every load above, so no default was stored along the way.
  EXPECT_EQ(prefs_.store.Count(), 0u);
}

// One save call with the key and raw number it must store, and the number the matching load must
// then return.
struct SaveCase {
  const char* name;
  std::function<void()> save;
  const char* key;
  int stored;
  std::function<int()> load;
  int loaded;
};

// The -5 row shows that the level is stored without a range check. The Track0Locked and
// Themes0Unlocked rows store 0 and 1 at index 0, where the default is 2, so a load that ignored
// the store would be caught.
const SaveCase SAVES[] = {
    {"CurrentLevel", [] { SaveLoadManager::SaveCurrentLevel(7); }, "CurrentLevel", 7,
     [] { return SaveLoadManager::LoadCurrentLevel(); }, 7},
    {"CurrentLevelUnchecked", [] { SaveLoadManager::SaveCurrentLevel(-5); }, "CurrentLevel", -5,
     [] { return SaveLoadManager::LoadCurrentLevel(); }, -5},
    {"HapticOff", [] { SaveLoadManager::SaveHapticEnable(false); }, "HapticEnable", 0,
     [] { return int{SaveLoadManager::LoadHapticEnable()}; }, 0},
    {"MusicOff", [] { SaveLoadManager::SaveMusicEnable(false); }, "MusicEnable", 0,
     [] { return int{SaveLoadManager::LoadMusicEnable()}; }, 0},
    {"MusicOn", [] { SaveLoadManager::SaveMusicEnable(true); }, "MusicEnable", 1,
     [] { return int{SaveLoadManager::LoadMusicEnable()}; }, 1},
    {"SoundOff", [] { SaveLoadManager::SaveSoundEnable(false); }, "SoundEnable", 0,
     [] { return int{SaveLoadManager::LoadSoundEnable()}; }, 0},
    {"CurrentTrackIndex", [] { SaveLoadManager::SaveCurrentTrackIndex(4); }, "CurrentTrackIndex", 4,
     [] { return SaveLoadManager::LoadCurrentTrackIndex(); }, 4},
    {"CurrentThemesIndex", [] { SaveLoadManager::SaveCurrentThemesIndex(2); }, "CurrentThemesIndex", 2,
     [] { return SaveLoadManager::LoadCurrentThemesIndex(); }, 2},
    {"Track12", [] { SaveLoadManager::SaveTrackStatus(12, 1); }, "Track12Status", 1,
     [] { return SaveLoadManager::LoadTrackStatus(12); }, 1},
    {"Track0Locked", [] { SaveLoadManager::SaveTrackStatus(0, 0); }, "Track0Status", 0,
     [] { return SaveLoadManager::LoadTrackStatus(0); }, 0},
    {"Themes3", [] { SaveLoadManager::SaveThemesStatus(3, 0); }, "Themes3Status", 0,
     [] { return SaveLoadManager::LoadThemesStatus(3); }, 0},
    {"Themes0Unlocked", [] { SaveLoadManager::SaveThemesStatus(0, 1); }, "Themes0Status", 1,
     [] { return SaveLoadManager::LoadThemesStatus(0); }, 1},
};

TEST_F(SavedStateTest, EachSaveWritesOnlyItsKeyAndItsLoadReadsItBack) {
  for (const SaveCase& save : SAVES) {
    SCOPED_TRACE(save.name);
    // A new store for each row, because some rows share a key and the count below must be exactly
    // 1.
    RecordingPreferences fresh;
    eng::SetCurrentPreferences(&fresh);
    save.save();
    EXPECT_EQ(fresh.writes, Keys{save.key});
    EXPECT_EQ(fresh.store.Count(), 1u);
    // No row stores -999, so a missing key cannot pass for a stored value.
    EXPECT_EQ(fresh.store.GetInt(save.key, -999), save.stored);
    EXPECT_EQ(save.load(), save.loaded);
  }
}

TEST_F(SavedStateTest, SavingOneStatusLeavesEveryOtherStatusAsItWas) {
  // Seeds 16 track and 16 theme keys with 0, so a save that reached a neighbour such as 11 instead
  // of 1 would show as a changed value.
  for (int i = 0; i < 16; ++i) {
    prefs_.store.SetInt("Track" + std::to_string(i) + "Status", 0);
    prefs_.store.SetInt("Themes" + std::to_string(i) + "Status", 0);
  }
  SaveLoadManager::SaveTrackStatus(1, static_cast<int>(ItemStatus::Selected));
  SaveLoadManager::SaveThemesStatus(11, static_cast<int>(ItemStatus::Unlocked));
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SaveLoadManager::LoadTrackStatus(i), i == 1 ? 2 : 0);
    EXPECT_EQ(SaveLoadManager::LoadThemesStatus(i), i == 11 ? 1 : 0);
  }
  // 2 * 16 = 32: both saves overwrote seeded keys, and a wrongly built key would have added a
  // 33rd.
  EXPECT_EQ(prefs_.store.Count(), 32u);
}

struct Flag {
  const char* key;
  std::function<bool()> load;
};

TEST_F(SavedStateTest, AFlagReadsOnOnlyWhenItsStoredValueIsExactlyOne) {
  const Flag flags[] = {{"HapticEnable", SaveLoadManager::LoadHapticEnable},
                        {"MusicEnable", SaveLoadManager::LoadMusicEnable},
                        {"SoundEnable", SaveLoadManager::LoadSoundEnable}};
  // 2, -1 and INT32_MAX are nonzero yet must read as off, so the load compares with 1 and does not
  // test for nonzero.
  const std::pair<int, bool> stored[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {INT32_MAX, false}};
  for (const Flag& flag : flags) {
    for (const auto& [value, on] : stored) {
      SCOPED_TRACE(std::string(flag.key) + " = " + std::to_string(value));
      prefs_.store.SetInt(flag.key, value);
      EXPECT_EQ(flag.load(), on);
    }
  }
}

TEST_F(SavedStateTest, ToggleOfAStoredTwoTurnsSoundOnAndStoresOne) {
  // A stored 2 loads as false, its negation saves true, and the key ends at 1. The odd value is
  // gone after one toggle.
  prefs_.store.SetInt("SoundEnable", 2);
  const bool sound = SaveLoadManager::LoadSoundEnable();
  EXPECT_FALSE(sound);
  SaveLoadManager::SaveSoundEnable(!sound);
  EXPECT_EQ(prefs_.store.GetInt("SoundEnable", -999), 1);
  EXPECT_TRUE(SaveLoadManager::LoadSoundEnable());
}

TEST_F(SavedStateTest, InvitableFriendsCursorRoundTripsAsAString) {
  SaveLoadManager::SaveFBNextInvitableFriends("QVFIUmR4");
  // The key is checked here through the constant and below as literal text, so changing the
  // constant's text fails the test.
  EXPECT_EQ(prefs_.writes, Keys{SaveLoadManager::FB_NEXT_INVITABLE_FRIENDS_KEY});
  EXPECT_EQ(prefs_.store.GetString("FBNextInvitableFriends", ""), "QVFIUmR4");
  EXPECT_EQ(SaveLoadManager::LoadFBNextInvitableFriends(), "QVFIUmR4");
}

}  // namespace
