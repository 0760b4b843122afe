#include "platform/web/web_preferences.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace {

// Installs the text bridge the functions below share: a JavaScript string into the module's
// heap as UTF-8 with its length (so a NUL inside survives), and the test for lone UTF-16
// surrogates, which no UTF-8 text can carry: such text is handed over with each lone surrogate
// as "?" and flagged, so the caller can warn about it instead of reading something changed.
EM_JS(void, creasely_storage_install, (), {
  if (Module.creaselyStorageText) return;
  Module.creaselyStorageText = function(text, out) {
    var clean = "";
    var lone = 0;
    for (var i = 0; i < text.length; i++) {
      var c = text.charCodeAt(i);
      if (c >= 0xD800 && c <= 0xDBFF) {
        var d = i + 1 < text.length ? text.charCodeAt(i + 1) : 0;
        if (d >= 0xDC00 && d <= 0xDFFF) {
          clean += text.charAt(i) + text.charAt(i + 1);
          i++;
          continue;
        }
        lone = 1;
        clean += "?";
      } else if (c >= 0xDC00 && c <= 0xDFFF) {
        lone = 1;
        clean += "?";
      } else {
        clean += text.charAt(i);
      }
    }
    var size = lengthBytesUTF8(clean) + 1;
    var heap = _malloc(size);
    stringToUTF8(clean, heap, size);
    HEAP32[out >> 2] = size - 1;
    HEAP32[(out >> 2) + 1] = lone;
    return heap;
  };
});

// -1 when localStorage cannot be used at all (reading the property itself throws when the
// browser blocks storage for the page).
EM_JS(int, creasely_storage_length, (), {
  try {
    return localStorage.length;
  } catch (e) {
    return -1;
  }
});

// The name of item i, or 0; out[0] its length in bytes, out[1] 1 when it held a lone surrogate.
// The caller frees the text.
EM_JS(char*, creasely_storage_key, (int index, int* out), {
  try {
    var name = localStorage.key(index);
    if (name === null) return 0;
    return Module.creaselyStorageText(name, out);
  } catch (e) {
    return 0;
  }
});

// The item under the name, or 0; `out` as for creasely_storage_key.
EM_JS(char*, creasely_storage_get, (const char* name, int* out), {
  try {
    var value = localStorage.getItem(UTF8ToString(name));
    if (value === null) return 0;
    return Module.creaselyStorageText(value, out);
  } catch (e) {
    return 0;
  }
});

// 1 when stored; 0 with the browser's reason in the console when it was refused. Both texts
// are plain (IsPlainText), so the conversion keeps every character.
EM_JS(int, creasely_storage_set, (const char* name, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
    return 1;
  } catch (e) {
    console.error("localStorage.setItem: " + e);
    return 0;
  }
});

// Writes several items as one change: the whole change goes first into the journal item (one
// write, so it is there entirely or not at all), then into the items, then the journal goes. A
// tab closed in between leaves the journal, which the next start replays. `change` is a JSON
// array of [name, item] pairs. 1 when every item was stored; 0 when the journal could not be
// (nothing changed); -1 when an item failed after it (the journal stays for the next start).
EM_JS(int, creasely_storage_set_all, (const char* journal, const char* change), {
  var journalName = UTF8ToString(journal);
  var text = UTF8ToString(change);
  try {
    localStorage.setItem(journalName, text);
  } catch (e) {
    console.error("localStorage.setItem: " + e);
    return 0;
  }
  try {
    var pairs = JSON.parse(text);
    for (var i = 0; i < pairs.length; i++) localStorage.setItem(pairs[i][0], pairs[i][1]);
    localStorage.removeItem(journalName);
    return 1;
  } catch (e) {
    console.error("localStorage.setItem: " + e);
    return -1;
  }
});

// Replays a journal left by a change that did not finish: 0 none, 1 replayed, -1 unreadable
// (removed: its change was never confirmed), -2 could not be replayed (left for another try).
EM_JS(int, creasely_storage_replay, (const char* journal, const char* prefix), {
  var journalName = UTF8ToString(journal);
  var namePrefix = UTF8ToString(prefix);
  var text;
  try {
    text = localStorage.getItem(journalName);
  } catch (e) {
    return 0;
  }
  if (text === null) return 0;
  var pairs;
  try {
    pairs = JSON.parse(text);
    if (!Array.isArray(pairs)) throw 0;
    for (var i = 0; i < pairs.length; i++) {
      var p = pairs[i];
      if (!Array.isArray(p) || p.length != 2 || typeof p[0] != "string" || typeof p[1] != "string" ||
          p[0].indexOf(namePrefix) != 0 || p[0] == journalName) throw 0;
    }
  } catch (e) {
    try { localStorage.removeItem(journalName); } catch (e2) {}
    return -1;
  }
  try {
    for (var j = 0; j < pairs.length; j++) localStorage.setItem(pairs[j][0], pairs[j][1]);
    localStorage.removeItem(journalName);
    return 1;
  } catch (e) {
    return -2;
  }
});

struct StorageText {
  std::string text;
  bool loneSurrogate = false;
};

// Takes ownership of a text returned by the functions above.
std::optional<StorageText> TakeText(char* text, const int32_t (&out)[2]) {
  if (!text) return std::nullopt;
  StorageText copy{std::string(text, static_cast<size_t>(out[0])), out[1] != 0};
  std::free(text);
  return copy;
}

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::string_view kPlainStringTag = "s:";
constexpr std::string_view kHexStringTag = "x:";
constexpr char kHexKeyTag = '~';

std::string ToHex(std::string_view bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    hex += kHexDigits[b >> 4];
    hex += kHexDigits[b & 15];
  }
  return hex;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper case is not a form this store writes
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexValue(hex[i]), low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

}  // namespace

namespace web {

bool IsPlainText(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead == 0) return false;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t code = 0, lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, lowest = 0x10000;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string CleanForLog(std::string_view text, size_t limit) {
  std::string clean;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    const size_t width = b >= 0x20 && b < 0x7F && b != '\\' ? 1 : (b == '\\' ? 2 : 4);
    if (clean.size() + width > limit) return clean + "...";
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      clean += c;
    } else if (b == '\\') {
      clean += "\\\\";
    } else {
      clean += "\\x";
      clean += kHexDigits[b >> 4];
      clean += kHexDigits[b & 15];
    }
  }
  return clean;
}

std::string EncodeStoredInt(int32_t value) { return std::to_string(value); }

std::string EncodeStoredString(std::string_view value) {
  if (IsPlainText(value)) return std::string(kPlainStringTag) + std::string(value);
  return std::string(kHexStringTag) + ToHex(value);
}

std::optional<eng::MemoryPreferences::Value> DecodeStoredValue(std::string_view item) {
  if (item.substr(0, 2) == kPlainStringTag) return eng::MemoryPreferences::Value(std::string(item.substr(2)));
  if (item.substr(0, 2) == kHexStringTag) {
    std::optional<std::string> bytes = FromHex(item.substr(2));
    if (!bytes) return std::nullopt;
    return eng::MemoryPreferences::Value(std::move(*bytes));
  }
  // Decimal digits with an optional minus sign and nothing else: from_chars alone would also
  // take a leading part of "12abc".
  int64_t value = 0;
  const char* end = item.data() + item.size();
  const auto [stop, error] = std::from_chars(item.data(), end, value);
  if (item.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return eng::MemoryPreferences::Value(static_cast<int32_t>(value));
}

std::string EncodeStoredKey(std::string_view key) {
  if (IsPlainText(key) && (key.empty() || key.front() != kHexKeyTag)) return std::string(key);
  return kHexKeyTag + ToHex(key);
}

std::optional<std::string> DecodeStoredKey(std::string_view name) {
  std::optional<std::string> key;
  if (!name.empty() && name.front() == kHexKeyTag) {
    key = FromHex(name.substr(1));
  } else {
    key = std::string(name);
  }
  // Only the form this store writes: "~61" would otherwise be a second item for the key "a".
  if (!key || EncodeStoredKey(*key) != name) return std::nullopt;
  return key;
}

std::unique_ptr<WebPreferences> WebPreferences::Open(std::string prefix) {
  std::unique_ptr<WebPreferences> store(new WebPreferences(std::move(prefix)));
  store->Load();
  return store;
}

void WebPreferences::Load() {
  creasely_storage_install();
  const int count = creasely_storage_length();
  if (count < 0) {
    eng::LogError("localStorage is not available: the saved state lasts only this run");
    return;
  }
  persistent_ = true;
  const std::string journal = JournalName();
  const int replayed = creasely_storage_replay(journal.c_str(), prefix_.c_str());
  if (replayed == 1) {
    eng::LogWarning("saved state: finished a change that was cut off the last time (" + CleanForLog(journal) + ")");
  } else if (replayed == -1) {
    eng::LogWarning("saved state: dropped an unreadable journal of an unfinished change (" + CleanForLog(journal) + ")");
  } else if (replayed == -2) {
    eng::LogError("saved state: could not finish a change that was cut off the last time; it is tried again at the next start");
  }
  // Names first, then values: reading does not reorder the items, but collecting the names
  // before any other call keeps the walk independent of that.
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    int32_t out[2] = {0, 0};
    std::optional<StorageText> name = TakeText(creasely_storage_key(i, out), out);
    if (!name || name->text.compare(0, prefix_.size(), prefix_) != 0 || name->text == journal) continue;
    if (name->loneSurrogate || !IsPlainText(name->text)) {
      eng::LogWarning("saved item \"" + CleanForLog(name->text) + "\" has a name that is not text: left as it is");
      continue;
    }
    names.push_back(std::move(name->text));
  }
  for (const std::string& name : names) {
    const std::optional<std::string> key = DecodeStoredKey(std::string_view(name).substr(prefix_.size()));
    if (!key) {
      eng::LogWarning("saved item \"" + CleanForLog(name) + "\" is not a key this game writes: left as it is");
      continue;
    }
    int32_t out[2] = {0, 0};
    const std::optional<StorageText> item = TakeText(creasely_storage_get(name.c_str(), out), out);
    if (!item) continue;
    const std::string shownKey = CleanForLog(*key);
    if (item->loneSurrogate) {
      eng::LogWarning("saved value of '" + shownKey + "' holds a lone surrogate (\"" + CleanForLog(item->text) +
                      "\"): reading the default");
      continue;
    }
    const std::optional<eng::MemoryPreferences::Value> value = DecodeStoredValue(item->text);
    if (!value) {
      eng::LogWarning("saved value of '" + shownKey + "' is not a valid int (\"" + CleanForLog(item->text) +
                      "\"): reading the default");
      continue;
    }
    if (const auto* number = std::get_if<int32_t>(&*value)) {
      cache_.SetInt(*key, *number);
    } else {
      cache_.SetString(*key, std::get<std::string>(*value));
    }
  }
}

std::string WebPreferences::JournalName() const { return prefix_ + std::string(kJournalName); }

void WebPreferences::OnBatchBegin() { batched_.clear(); }

void WebPreferences::OnBatchCommit() {
  std::vector<std::string> keys(batched_.begin(), batched_.end());
  batched_.clear();
  if (!persistent_ || keys.empty()) return;
  nlohmann::json change = nlohmann::json::array();
  for (const std::string& key : keys) {
    std::string item;
    cache_.ForKey(key, [&](const eng::MemoryPreferences::Value& value) {
      const int32_t* number = std::get_if<int32_t>(&value);
      item = number ? EncodeStoredInt(*number) : EncodeStoredString(std::get<std::string>(value));
    });
    change.push_back({prefix_ + EncodeStoredKey(key), item});
  }
  const std::string journal = JournalName();
  const int written = creasely_storage_set_all(journal.c_str(), change.dump().c_str());
  if (written == 1) return;
  std::string names;
  for (const std::string& key : keys) names += (names.empty() ? "'" : ", '") + CleanForLog(key) + "'";
  eng::LogError("saved values of " + names + (written == 0 ? " could not be written to localStorage: they last only this run"
                                                           : " were written only in part: the next start completes them"));
}

void WebPreferences::Write(std::string_view key, const std::string& item) {
  if (!persistent_) return;
  if (InBatch()) {
    batched_.emplace(key);
    return;
  }
  const std::string name = prefix_ + EncodeStoredKey(key);
  if (!creasely_storage_set(name.c_str(), item.c_str())) {
    eng::LogError("saved value of '" + CleanForLog(key) + "' could not be written to localStorage: it lasts only this run");
  }
}

int32_t WebPreferences::GetInt(std::string_view key, int32_t defaultValue) const {
  return cache_.GetInt(key, defaultValue);
}

void WebPreferences::SetInt(std::string_view key, int32_t value) {
  cache_.SetInt(key, value);
  Write(key, EncodeStoredInt(value));
}

std::string WebPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  return cache_.GetString(key, defaultValue);
}

void WebPreferences::SetString(std::string_view key, std::string_view value) {
  cache_.SetString(key, value);
  Write(key, EncodeStoredString(value));
}

bool WebPreferences::HasKey(std::string_view key) const { return cache_.HasKey(key); }

}  // namespace web
