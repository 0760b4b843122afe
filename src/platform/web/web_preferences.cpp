#include "platform/web/web_preferences.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <emscripten/emscripten.h>

#include "engine/log.h"

namespace {

// -1 when localStorage cannot be used at all (reading the property itself throws when the
// browser blocks storage for the page).
EM_JS(int, creasely_storage_length, (), {
  try {
    return localStorage.length;
  } catch (e) {
    return -1;
  }
});

// The name of item i, or 0; the caller frees the text.
EM_JS(char*, creasely_storage_key, (int index), {
  try {
    var name = localStorage.key(index);
    if (name === null) return 0;
    var size = lengthBytesUTF8(name) + 1;
    var text = _malloc(size);
    stringToUTF8(name, text, size);
    return text;
  } catch (e) {
    return 0;
  }
});

EM_JS(char*, creasely_storage_get, (const char* name), {
  try {
    var value = localStorage.getItem(UTF8ToString(name));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  } catch (e) {
    return 0;
  }
});

// 1 when stored; 0 with the browser's reason in the console when it was refused.
EM_JS(int, creasely_storage_set, (const char* name, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
    return 1;
  } catch (e) {
    console.error("localStorage.setItem: " + e);
    return 0;
  }
});

// Takes ownership of a text returned by the functions above.
std::optional<std::string> TakeText(char* text) {
  if (!text) return std::nullopt;
  std::string copy(text);
  std::free(text);
  return copy;
}

}  // namespace

namespace web {

std::string EncodeStoredInt(int32_t value) { return std::to_string(value); }

std::string EncodeStoredString(std::string_view value) { return "s:" + std::string(value); }

std::optional<eng::MemoryPreferences::Value> DecodeStoredValue(std::string_view item) {
  if (item.substr(0, 2) == "s:") return eng::MemoryPreferences::Value(std::string(item.substr(2)));
  // Decimal digits with an optional minus sign and nothing else: from_chars alone would also
  // take a leading part of "12abc".
  int64_t value = 0;
  const char* end = item.data() + item.size();
  const auto [stop, error] = std::from_chars(item.data(), end, value);
  if (item.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return eng::MemoryPreferences::Value(static_cast<int32_t>(value));
}

std::unique_ptr<WebPreferences> WebPreferences::Open(std::string prefix) {
  std::unique_ptr<WebPreferences> store(new WebPreferences(std::move(prefix)));
  store->Load();
  return store;
}

void WebPreferences::Load() {
  const int count = creasely_storage_length();
  if (count < 0) {
    eng::LogError("localStorage is not available: the saved state lasts only this run");
    return;
  }
  persistent_ = true;
  // Names first, then values: reading does not reorder the items, but collecting the names
  // before any other call keeps the walk independent of that.
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::optional<std::string> name = TakeText(creasely_storage_key(i));
    if (name && name->compare(0, prefix_.size(), prefix_) == 0) names.push_back(std::move(*name));
  }
  for (const std::string& name : names) {
    const std::optional<std::string> item = TakeText(creasely_storage_get(name.c_str()));
    if (!item) continue;
    const std::string key = name.substr(prefix_.size());
    const std::optional<eng::MemoryPreferences::Value> value = DecodeStoredValue(*item);
    if (!value) {
      eng::LogWarning("saved value of " + eng::QuoteForLog(key) + " is not a valid int (" + eng::QuoteForLog(*item) +
                      "): reading the default");
      continue;
    }
    if (const auto* number = std::get_if<int32_t>(&*value)) {
      cache_.SetInt(key, *number);
    } else {
      cache_.SetString(key, std::get<std::string>(*value));
    }
  }
}

void WebPreferences::Write(std::string_view key, const std::string& item) {
  if (!persistent_) return;
  const std::string name = prefix_ + std::string(key);
  if (!creasely_storage_set(name.c_str(), item.c_str())) {
    eng::LogError("saved value of " + eng::QuoteForLog(key) +
                  " could not be written to localStorage: it lasts only this run");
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
