// The game's saved progress and settings: one static Load/Save pair per saved value, each
// touching exactly one key of eng::CurrentPreferences().
//
//   int level = SaveLoadManager::LoadCurrentLevel();   // 1 on a fresh install
//   SaveLoadManager::SaveTrackStatus(12, static_cast<int>(ItemStatus::Unlocked));  // "Track12Status"
//
// Keys and the values read when a key is absent (defaults are never written):
//   "CurrentLevel" 1, "HapticEnable" / "MusicEnable" / "SoundEnable" on, "CurrentTrackIndex" 0,
//   "CurrentThemesIndex" 0, "Track<i>Status" / "Themes<i>Status" 2 (Selected) for i = 0 and
//   -1 (Unknown) otherwise, "FBNextInvitableFriends" "".
// Flags are stored as 1 or 0 and read as on only when the stored value is exactly 1.
// Nothing is validated: any value is stored as given and returned as stored; callers that use
// an index or a status as a list position check the range themselves.
#pragma once

#include <string>
#include <string_view>

class SaveLoadManager {
 public:
  SaveLoadManager() = delete;

  // The social client's paging cursor for its invitable-friends query.
  static constexpr const char* FB_NEXT_INVITABLE_FRIENDS_KEY = "FBNextInvitableFriends";

  static int LoadCurrentLevel();
  static void SaveCurrentLevel(int level);

  static bool LoadHapticEnable();
  static void SaveHapticEnable(bool enable);
  static bool LoadMusicEnable();
  static void SaveMusicEnable(bool enable);
  static bool LoadSoundEnable();
  static void SaveSoundEnable(bool enable);

  static int LoadCurrentTrackIndex();
  static void SaveCurrentTrackIndex(int index);
  static int LoadTrackStatus(int index);
  static void SaveTrackStatus(int index, int status);

  static int LoadCurrentThemesIndex();
  static void SaveCurrentThemesIndex(int index);
  static int LoadThemesStatus(int index);
  static void SaveThemesStatus(int index, int status);

  static std::string LoadFBNextInvitableFriends();
  static void SaveFBNextInvitableFriends(std::string_view cursor);
};
