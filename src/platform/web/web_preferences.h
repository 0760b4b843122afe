// The web build's preferences store: the browser's localStorage, one storage item per key under
// a namespace prefix ("creasely:CurrentLevel"), so the game shares the origin's storage with
// nothing else it might hold.
//
//   std::unique_ptr<web::WebPreferences> prefs = web::WebPreferences::Open();
//   eng::SetCurrentPreferences(prefs.get());
//
// Items hold text: an int as its decimal digits ("4", "-1"), a string as "s:" followed by the
// string, so each item says which kind it holds and a reload reads back exactly what was set.
// localStorage holds UTF-16 text and the bridge to it speaks UTF-8 without NUL characters, so a
// key or string that is not such text (a NUL inside, bytes that are not UTF-8, an encoded
// surrogate) is stored escaped and still reads back byte for byte:
// - a string value as "x:" followed by the lowercase hex of its bytes;
// - a key as "~" followed by the hex of its bytes; a plain key never starts with "~", so an
//   escaped key cannot meet a plain one ("a\0b" and "a\0c" are two items, "a" a third).
// Reading:
// - Every item under the prefix is read once at open into a cache that serves all reads.
// - An item that is none of the forms above (edited by hand, or written by something else), or
//   whose text holds a lone UTF-16 surrogate that no UTF-8 string can carry, is left in storage
//   untouched, logged as a warning that quotes at most a short cleaned start of it, and reads
//   as the default until the game sets the key again.
// Writing:
// - Every set writes its item at once. A write the browser refuses (storage full, storage
//   switched off) is logged as an error; the value stays readable for the rest of the run.
// - A batch (Preferences::BeginBatch / EndBatch) writes its changed items in one step behind a
//   journal item ("creasely:~journal"): a tab closed part-way leaves the journal, and the next
//   start replays it before reading, so the change is kept whole or not at all.
// - When localStorage cannot be used at all (blocked by the browser's privacy settings), an
//   error is logged and the values live only for the run (IsPersistent() is false).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/memory_preferences.h"
#include "engine/preferences.h"

namespace web {

inline constexpr std::string_view kStoragePrefix = "creasely:";
// After the prefix; never a key's form (a "~" name is hex).
inline constexpr std::string_view kJournalName = "~journal";

// The item text of a value, and back. Decoding answers nullopt for text that is none of the forms.
std::string EncodeStoredInt(int32_t value);
std::string EncodeStoredString(std::string_view value);
std::optional<eng::MemoryPreferences::Value> DecodeStoredValue(std::string_view item);

// The part of an item's name after the prefix for a key, and back (nullopt: not a key's form).
std::string EncodeStoredKey(std::string_view key);
std::optional<std::string> DecodeStoredKey(std::string_view name);

// True for well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) without
// NUL: text that crosses to JavaScript and back unchanged.
bool IsPlainText(std::string_view text);

// At most `limit` characters of `text` for a log line: printable ASCII as it is, every other
// byte as \xNN, and "..." when cut short.
std::string CleanForLog(std::string_view text, size_t limit = 24);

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
  std::string JournalName() const;
  void OnBatchBegin() override;
  void OnBatchCommit() override;

  std::string prefix_;
  bool persistent_ = false;
  eng::MemoryPreferences cache_;
  std::set<std::string, std::less<>> batched_;
};

}  // namespace web
