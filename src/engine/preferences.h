// The durable key-value preferences store: 32-bit ints and strings under string keys.
//
//   eng::Preferences& prefs = eng::CurrentPreferences();   // the one route to the saved state
//   prefs.SetInt("CurrentLevel", 4);            // durable when it returns
//   int level = prefs.GetInt("CurrentLevel", 1); // the default is returned, never written
//
// Backings: MemoryPreferences (tests, headless), an SQLite file on desktop, localStorage on the web.
// A backing never throws: a failed write is logged and the value stays readable for the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class Preferences {
 public:
  virtual ~Preferences() = default;
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
};

// The one route to the saved state: the store the game's static save operations
// (SaveLoadManager) use. app::ComposeGame sets it for the game (a test of a part may set its
// own); it is never owned here.
Preferences& CurrentPreferences();
void SetCurrentPreferences(Preferences* store);

}  // namespace eng
