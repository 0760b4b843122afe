/*
 * Brings the saved statuses and current index of tracks and themes back into agreement. An
 * ItemKind carries the load and save functions of one kind, so both kinds run through the same two
 * steps: reveal the items whose offer level has passed, then settle on one item in use. Values are
 * written only where they differ from the wanted ones, and the count of writes is summed for the
 * caller.
 */
#include "shop/saved_state_repair.h"

#include <string>

#include "engine/log.h"
#include "engine/preferences.h"
#include "level/game_manager.h"
#include "settings/item_status.h"
#include "settings/save_load_manager.h"
#include "shop/shop_store.h"

namespace {

constexpr int kUnknown = static_cast<int>(ItemStatus::Unknown);
constexpr int kLocked = static_cast<int>(ItemStatus::Locked);
constexpr int kUnlocked = static_cast<int>(ItemStatus::Unlocked);
constexpr int kSelected = static_cast<int>(ItemStatus::Selected);

// One kind of item (tracks or themes) as the store keeps it.
struct ItemKind {
  const char* keyPrefix;
  const char* indexKey;
  int (*loadStatus)(int);
  void (*saveStatus)(int, int);
  int (*loadIndex)();
  void (*saveIndex)(int);
};

// A number outside the status range counts as not revealed, so RevealOffers replaces it with
// Locked.
bool Revealed(int status) {
  return ShopStore::IsStoredStatus(status) && status != kUnknown;
}

// "Track" and 3 give "Track3Status". The key serves the log alone; writes go through saveStatus.
std::string StatusKey(const ItemKind& kind, int index) {
  return kind.keyPrefix + std::to_string(index) + "Status";
}

void Report(const std::string& key, int was, int now, const char* why) {
  eng::LogWarning("saved state: repaired " + key + " (" + std::to_string(was) + " -> " + std::to_string(now) +
                  "): " + why);
}

template <class Table>
int RevealOffers(const ItemKind& kind, const Table& offerLevels, int savedLevel) {
  int repaired = 0;
  for (size_t p = 0; p < offerLevels.size(); ++p) {
    const int index = static_cast<int>(p) + 1;
    const int status = kind.loadStatus(index);
    // The comparison is strict because a level equal to the saved one has not been left yet: at
    // saved level 10, an entry of 9 is revealed and an entry of 10 is not.
    if (offerLevels[p] >= savedLevel || Revealed(status)) continue;
    kind.saveStatus(index, kLocked);
    Report(StatusKey(kind, index), status, kLocked, "its offer level lies behind the saved level");
    ++repaired;
  }
  return repaired;
}

// If the index names item 2, which is Unlocked, while item 4 is Selected, item 2 becomes Selected,
// item 4 drops to Unlocked, the index stays and the result is 2.
int RepairSelection(const ItemKind& kind, int count) {
  const int index = kind.loadIndex();
  int chosen = -1;
  // Only an item the player unlocked may be in use: a Locked one named by the index was never paid for.
  if (index >= 0 && index < count && kind.loadStatus(index) >= kUnlocked &&
      kind.loadStatus(index) <= kSelected)
    chosen = index;
  // The scan is skipped when the index already decided, and otherwise stops at the first Selected
  // item.
  for (int i = 0; i < count && chosen < 0; ++i) {
    if (kind.loadStatus(i) == kSelected) chosen = i;
  }
  // Item 0 is taken whatever its status; the loop below then marks it Selected.
  if (chosen < 0) chosen = 0;
  int repaired = 0;
  for (int i = 0; i < count; ++i) {
    const int status = kind.loadStatus(i);
    if (i == chosen && status != kSelected) {
      kind.saveStatus(i, kSelected);
      Report(StatusKey(kind, i), status, kSelected, "the item in use was not marked selected");
      ++repaired;
    } else if (i != chosen && status == kSelected) {
      kind.saveStatus(i, kUnlocked);
      Report(StatusKey(kind, i), status, kUnlocked, "another item is the one in use");
      ++repaired;
    }
  }
  if (index != chosen) {
    kind.saveIndex(chosen);
    Report(kind.indexKey, index, chosen, "it did not name the selected item");
    ++repaired;
  }
  return repaired;
}

}  // namespace

int SavedStateRepair::Run() {
  const ItemKind tracks{"Track",
                        "CurrentTrackIndex",
                        &SaveLoadManager::LoadTrackStatus,
                        &SaveLoadManager::SaveTrackStatus,
                        &SaveLoadManager::LoadCurrentTrackIndex,
                        &SaveLoadManager::SaveCurrentTrackIndex};
  const ItemKind themes{"Themes",
                        "CurrentThemesIndex",
                        &SaveLoadManager::LoadThemesStatus,
                        &SaveLoadManager::SaveThemesStatus,
                        &SaveLoadManager::LoadCurrentThemesIndex,
                        &SaveLoadManager::SaveCurrentThemesIndex};
  const int savedLevel = SaveLoadManager::LoadCurrentLevel();
  // Opened before the first write and alive until the return, so it spans all four steps.
  eng::PreferencesBatch batch;
  int repaired = RevealOffers(tracks, GameManager::unlockMusicLevels, savedLevel);
  repaired += RevealOffers(themes, GameManager::unlockThemesLevels, savedLevel);
  // Item 0 has no table entry, hence the extra one: a table of 5 levels means 6 items.
  repaired += RepairSelection(tracks, static_cast<int>(GameManager::unlockMusicLevels.size()) + 1);
  repaired += RepairSelection(themes, static_cast<int>(GameManager::unlockThemesLevels.size()) + 1);
  return repaired;
}
