/*
 * Keeps preferences in an ordered map of variants, with both setters going through Store so that a
 * key has one entry whatever kind it holds. Lookups take the string_view directly, since the map's
 * transparent comparison needs no temporary std::string.
 */
#include "engine/memory_preferences.h"

#include <utility>

namespace eng {

int32_t MemoryPreferences::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // get_if gives null when the key holds a string, so a mismatch yields the default instead of
  // throwing as std::get would.
  const int32_t* value = std::get_if<int32_t>(&it->second);
  return value ? *value : defaultValue;
}

void MemoryPreferences::SetInt(std::string_view key, int32_t value) {
  Store(key, value);
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
  Store(key, std::string(value));
}

bool MemoryPreferences::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void MemoryPreferences::ForKey(std::string_view key,
                               const std::function<void(const Value& value)>& visit) const {
  auto it = values_.find(key);
  if (it != values_.end()) visit(it->second);
}

void MemoryPreferences::ForEach(
    const std::function<void(const std::string& key, const Value& value)>& visit) const {
  for (const auto& [key, value] : values_) visit(key, value);
}

void MemoryPreferences::Store(std::string_view key, Value value) {
  // One search serves both cases: lower_bound lands on the key itself or on the entry it must go
  // before, which is the right hint for the insertion.
  auto it = values_.lower_bound(key);
  if (it != values_.end() && it->first == key) {
    it->second = std::move(value);
  } else {
    values_.emplace_hint(it, std::string(key), std::move(value));
  }
}

}  // namespace eng
