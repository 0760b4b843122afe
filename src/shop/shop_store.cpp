/*
 * Reads saved statuses and indexes for the shop and replaces values out of range with Unknown or
 * 0. The store itself is not changed. Each load passes its key to a shared check, whose record of
 * reported values keeps repeated reads from filling the log.
 */
#include "shop/shop_store.h"

#include <map>

#include "engine/log.h"
#include "settings/item_status.h"
#include "settings/save_load_manager.h"

namespace {
// The bad value last reported per key: a key warns again only when it holds another bad value.
std::map<std::string, int>& Warned() {
  static std::map<std::string, int> warned;
  return warned;
}

// Reads of 9, 9, 12 and 9 under one key report the first, third and fourth, since just the latest
// bad value is remembered.
bool FirstReport(const std::string& key, int value) {
  auto [it, inserted] = Warned().emplace(key, value);
  if (inserted) return true;
  if (it->second == value) return false;
  it->second = value;
  return true;
}
}  // namespace

bool ShopStore::IsStoredStatus(int status) {
  return status >= static_cast<int>(ItemStatus::Unknown) && status <= static_cast<int>(ItemStatus::Selected);
}

int ShopStore::SafeStatus(int status, const std::string& key) {
  if (IsStoredStatus(status)) return status;
  if (FirstReport(key, status)) {
    eng::LogWarning("shop: stored " + key + " = " + std::to_string(status) +
                    " is not a status; shown as unknown");
  }
  return static_cast<int>(ItemStatus::Unknown);
}

// An empty list also gives 0, without a warning, so a caller must not take the result as a valid
// position when count is 0.
int ShopStore::SafeIndex(int index, int count, const std::string& key) {
  if (index >= 0 && index < count) return index;
  if (count > 0 && FirstReport(key, index)) {
    eng::LogWarning("shop: stored " + key + " = " + std::to_string(index) + " is not one of the " +
                    std::to_string(count) + " entries; using 0");
  }
  return 0;
}

int ShopStore::LoadTrackStatus(int index) {
  return SafeStatus(SaveLoadManager::LoadTrackStatus(index), "Track" + std::to_string(index) + "Status");
}

int ShopStore::LoadThemesStatus(int index) {
  return SafeStatus(SaveLoadManager::LoadThemesStatus(index), "Themes" + std::to_string(index) + "Status");
}

int ShopStore::LoadCurrentTrackIndex(int count) {
  return SafeIndex(SaveLoadManager::LoadCurrentTrackIndex(), count, "CurrentTrackIndex");
}

int ShopStore::LoadCurrentThemesIndex(int count) {
  return SafeIndex(SaveLoadManager::LoadCurrentThemesIndex(), count, "CurrentThemesIndex");
}

// Afterwards a bad value still in the store is reported again at its next read.
void ShopStore::ForgetWarnings() {
  Warned().clear();
}
