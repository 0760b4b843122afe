// Where the game keeps its saved state on a desktop: the XDG data folder.
//
//   std::string path = eng::PreferencesFilePath(eng::DefaultDataDir());
//   auto prefs = eng::SqlitePreferences::Open(path);   // creates the folder if needed
//
// DefaultDataDir() is $XDG_DATA_HOME/creasely, else $HOME/.local/share/creasely. As the XDG base
// directory rules say, an XDG_DATA_HOME that is empty or not absolute is ignored; so is such a
// HOME, in which case the account's home folder from the user database is used. It returns an
// empty string when no home can be found at all. It creates nothing.
#pragma once

#include <string>

namespace eng {

inline constexpr const char* PREFERENCES_FILE_NAME = "preferences.sqlite3";

std::string DefaultDataDir();

// The rule behind DefaultDataDir(), over given values (either may be null): for tests and for a
// caller with its own environment.
std::string DataDirFrom(const char* xdgDataHome, const char* home);

// dataDir + "/preferences.sqlite3".
std::string PreferencesFilePath(const std::string& dataDir);

}  // namespace eng
