// A preferences store that lives in memory only: the headless platform's default backing, the
// fallback store when none has been set, and the read cache of the file-backed stores.
//
//   eng::MemoryPreferences prefs;
//   prefs.SetInt("CurrentLevel", 4);
//   prefs.GetInt("CurrentLevel", 1);   // 4
//   prefs.GetString("CurrentLevel", "x"); // "x": the key holds an int, not a string
//
// Each key holds one value, an int or a string; setting either kind replaces what the key held.
// A read of the other kind returns the default, as a read of an absent key does. Nothing here
// outlives the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/preferences.h"

namespace eng {

class MemoryPreferences final : public Preferences {
 public:
  using Value = std::variant<int32_t, std::string>;

  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  void SetInt(std::string_view key, int32_t value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;

  // The number of keys held.
  size_t Count() const { return values_.size(); }

  // Calls visit with the value of key when it holds one.
  void ForKey(std::string_view key, const std::function<void(const Value& value)>& visit) const;

  // Visits every key and its value in key order.
  void ForEach(const std::function<void(const std::string& key, const Value& value)>& visit) const;

 private:
  void Store(std::string_view key, Value value);

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace eng
