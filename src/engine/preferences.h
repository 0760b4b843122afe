// The durable key-value preferences store: 32-bit ints and strings under string keys.
//
//   eng::Preferences& prefs = world.preferences();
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

// The store that the game's static save operations use. The application (or a test) sets it
// before the game starts; it is never owned here.
Preferences& CurrentPreferences();
void SetCurrentPreferences(Preferences* store);

}  // namespace eng
