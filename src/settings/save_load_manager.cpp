/*
 * Maps each saved value to one preference key and a fallback, and passes it through four small
 * helpers: two for integers and two for flags. The helpers ask for the current preferences on
 * every call and nothing is cached here, so a load reflects whatever the store holds at that
 * moment. Per-item statuses use keys built from a prefix, an index and a suffix.
 */
#include "settings/save_load_manager.h"

#include "engine/preferences.h"
#include "settings/item_status.h"

namespace {
// These strings name values in the player's store, so changing one makes the value saved under the
// old name unreachable and the setting falls back to its default.
constexpr const char* CURRENT_LEVEL_KEY = "CurrentLevel";
constexpr const char* HAPTIC_ENABLE_KEY = "HapticEnable";
constexpr const char* MUSIC_ENABLE_KEY = "MusicEnable";
constexpr const char* SOUND_ENABLE_KEY = "SoundEnable";
constexpr const char* CURRENT_TRACK_INDEX_KEY = "CurrentTrackIndex";
constexpr const char* CURRENT_THEMES_INDEX_KEY = "CurrentThemesIndex";
constexpr const char* TRACK_KEY_PREFIX = "Track";
constexpr const char* THEMES_KEY_PREFIX = "Themes";
constexpr const char* STATUS_KEY_SUFFIX = "Status";

constexpr int FIRST_LEVEL = 1;
constexpr int FLAG_ON = 1;
constexpr int FLAG_OFF = 0;
constexpr int DEFAULT_INDEX = 0;

// "Track" + 12 + "Status" is "Track12Status": plain decimal, no padding.
std::string StatusKey(const char* prefix, int index) {
  // std::to_string returns a std::string, which is what makes both + operators join text. A
  // negative index is not rejected: -1 with "Track" gives "Track-1Status".
  return prefix + std::to_string(index) + STATUS_KEY_SUFFIX;
}

// Index 0 is the default track and theme: selected on a fresh install, every other one unknown.
int DefaultStatus(int index) {
  return static_cast<int>(index == 0 ? ItemStatus::Selected : ItemStatus::Unknown);
}

// FLAG_ON is both the fallback and the value compared with, so an absent key reads as on.
bool LoadFlag(const char* key) {
  return eng::CurrentPreferences().GetInt(key, FLAG_ON) == FLAG_ON;
}
void SaveFlag(const char* key, bool on) {
  eng::CurrentPreferences().SetInt(key, on ? FLAG_ON : FLAG_OFF);
}

// The view accepts the constant keys as well as the temporary string from StatusKey, which lives
// until the full call expression ends.
int LoadInt(std::string_view key, int defaultValue) {
  return eng::CurrentPreferences().GetInt(key, defaultValue);
}
void SaveInt(std::string_view key, int value) {
  eng::CurrentPreferences().SetInt(key, value);
}
}  // namespace

int SaveLoadManager::LoadCurrentLevel() {
  return LoadInt(CURRENT_LEVEL_KEY, FIRST_LEVEL);
}
void SaveLoadManager::SaveCurrentLevel(int level) {
  SaveInt(CURRENT_LEVEL_KEY, level);
}

bool SaveLoadManager::LoadHapticEnable() {
  return LoadFlag(HAPTIC_ENABLE_KEY);
}
void SaveLoadManager::SaveHapticEnable(bool enable) {
  SaveFlag(HAPTIC_ENABLE_KEY, enable);
}
bool SaveLoadManager::LoadMusicEnable() {
  return LoadFlag(MUSIC_ENABLE_KEY);
}
void SaveLoadManager::SaveMusicEnable(bool enable) {
  SaveFlag(MUSIC_ENABLE_KEY, enable);
}
bool SaveLoadManager::LoadSoundEnable() {
  return LoadFlag(SOUND_ENABLE_KEY);
}
void SaveLoadManager::SaveSoundEnable(bool enable) {
  SaveFlag(SOUND_ENABLE_KEY, enable);
}

int SaveLoadManager::LoadCurrentTrackIndex() {
  return LoadInt(CURRENT_TRACK_INDEX_KEY, DEFAULT_INDEX);
}
void SaveLoadManager::SaveCurrentTrackIndex(int index) {
  SaveInt(CURRENT_TRACK_INDEX_KEY, index);
}
int SaveLoadManager::LoadTrackStatus(int index) {
  return LoadInt(StatusKey(TRACK_KEY_PREFIX, index), DefaultStatus(index));
}
// Touches neither the other tracks' statuses nor the current track index, so a caller that moves
// the selection has to save those as well.
void SaveLoadManager::SaveTrackStatus(int index, int status) {
  SaveInt(StatusKey(TRACK_KEY_PREFIX, index), status);
}

int SaveLoadManager::LoadCurrentThemesIndex() {
  return LoadInt(CURRENT_THEMES_INDEX_KEY, DEFAULT_INDEX);
}
void SaveLoadManager::SaveCurrentThemesIndex(int index) {
  SaveInt(CURRENT_THEMES_INDEX_KEY, index);
}
// Follows the same default rule as the tracks under its own prefix: index 3 reads "Themes3Status"
// and never meets "Track3Status".
int SaveLoadManager::LoadThemesStatus(int index) {
  return LoadInt(StatusKey(THEMES_KEY_PREFIX, index), DefaultStatus(index));
}
void SaveLoadManager::SaveThemesStatus(int index, int status) {
  SaveInt(StatusKey(THEMES_KEY_PREFIX, index), status);
}

std::string SaveLoadManager::LoadFBNextInvitableFriends() {
  return eng::CurrentPreferences().GetString(FB_NEXT_INVITABLE_FRIENDS_KEY, "");
}
void SaveLoadManager::SaveFBNextInvitableFriends(std::string_view cursor) {
  eng::CurrentPreferences().SetString(FB_NEXT_INVITABLE_FRIENDS_KEY, cursor);
}
