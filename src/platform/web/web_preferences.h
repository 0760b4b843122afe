// The web build's preferences store: the browser's localStorage, one storage item per key under
// a namespace prefix ("creasely:CurrentLevel"), so the game shares the origin's storage with
// nothing else it might hold.
//
//   std::unique_ptr<web::WebPreferences> prefs = web::WebPreferences::Open();
//   eng::SetCurrentPreferences(prefs.get());
//
// Items hold text: an int as its decimal digits ("4", "-1"), a string as "s:" followed by the
// string, so each item says which kind it holds and a reload reads back exactly what was set.
// - Every item under the prefix is read once at open into a cache that serves all reads.
// - Every set writes its item at once. A write the browser refuses (storage full, storage
//   switched off) is logged as an error; the value stays readable for the rest of the run.
// - An item that is neither a string nor a valid 32-bit int (edited by hand, or written by
//   something else) is left in storage untouched, logged as a warning, and reads as the
//   default until the game sets the key again.
// - When localStorage cannot be used at all (blocked by the browser's privacy settings), an
//   error is logged and the values live only for the run (IsPersistent() is false).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/memory_preferences.h"
#include "engine/preferences.h"

namespace web {

inline constexpr std::string_view kStoragePrefix = "creasely:";

// The item text of a value, and back. Decoding answers nullopt for text that is neither.
std::string EncodeStoredInt(int32_t value);
std::string EncodeStoredString(std::string_view value);
std::optional<eng::MemoryPreferences::Value> DecodeStoredValue(std::string_view item);

class WebPreferences final : public eng::Preferences {
 public:
  static std::unique_ptr<WebPreferences> Open(std::string prefix = std::string(kStoragePrefix));

  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  void SetInt(std::string_view key, int32_t value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;

  bool IsPersistent() const { return persistent_; }

 private:
  explicit WebPreferences(std::string prefix) : prefix_(std::move(prefix)) {}
  void Load();
  void Write(std::string_view key, const std::string& item);

  std::string prefix_;
  bool persistent_ = false;
  eng::MemoryPreferences cache_;
};

}  // namespace web
