#include "shop/themes_manager.h"

#include <string>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "settings/item_status.h"
#include "settings/save_load_manager.h"
#include "shop/shop_store.h"

void ThemesManager::Start() {
  _currentBackgroundIndex = ShopStore::LoadCurrentThemesIndex(static_cast<int>(backgrounds.size()));
  Show(_currentBackgroundIndex);
}

void ThemesManager::Show(int index) {
  if (index < 0 || index >= static_cast<int>(backgrounds.size())) return;
  if (eng::Image* image = background.get()) image->sprite = backgrounds[static_cast<size_t>(index)];
}

void ThemesManager::ChangeThemes(int index) {
  const int count = static_cast<int>(backgrounds.size());
  if (index < 0 || index >= count) {
    eng::LogWarning("themes: no theme " + std::to_string(index) + " among the " + std::to_string(count));
    return;
  }
  _currentBackgroundIndex = index;
  // The index and every status it touches are one change.
  eng::PreferencesBatch batch;
  SaveLoadManager::SaveCurrentThemesIndex(index);
  Show(index);
  const int selected = static_cast<int>(ItemStatus::Selected);
  for (int p = 0; p < count; ++p) {
    if (p == index) {
      SaveLoadManager::SaveThemesStatus(p, selected);
    } else if (SaveLoadManager::LoadThemesStatus(p) == selected) {
      SaveLoadManager::SaveThemesStatus(p, static_cast<int>(ItemStatus::Unlocked));
    }
  }
}
