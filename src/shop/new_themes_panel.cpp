#include "shop/new_themes_panel.h"

#include <string>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "settings/item_status.h"
#include "settings/save_load_manager.h"
#include "shop/offer_levels.h"
#include "shop/shop_manager.h"
#include "shop/shop_rewards.h"
#include "level/game_manager.h"

namespace {
void ShowEntry(const eng::Ref<eng::Image>& image, const std::vector<eng::SpritePtr>& list, int p, const char* what) {
  eng::Image* target = image.get();
  if (!target) return;
  if (p < static_cast<int>(list.size())) {
    target->sprite = list[static_cast<size_t>(p)];
  } else {
    eng::LogWarning(std::string("offer: no ") + what + " for new theme " + std::to_string(p + 1));
  }
}
}  // namespace

void NewThemesPanel::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(background);
  visitor.Visit(newThemesThumbnail);
  visitor.Visit(unlockButton);
  visitor.Visit(shopManager);
}

void NewThemesPanel::Start() {
  UpdateNewThemes();
  if (eng::Button* take = unlockButton.get()) {
    take->AddListener([self = eng::Ref<NewThemesPanel>(this)] {
      if (NewThemesPanel* panel = self.get()) panel->ShowAdsReward();
    });
  }
}

void NewThemesPanel::UpdateNewThemes() {
  const int left = SaveLoadManager::LoadCurrentLevel() - 1;
  const int p = OfferPosition(GameManager::unlockThemesLevels, left);
  if (p < 0) return;
  _newThemesIndex = p;
  SaveLoadManager::SaveThemesStatus(_newThemesIndex + 1, static_cast<int>(ItemStatus::Locked));
  ShowEntry(background, backgrounds, p, "background");
  ShowEntry(newThemesThumbnail, themesThumbnails, p, "thumbnail");
}

void NewThemesPanel::ShowAdsReward() {
  ShopRewards::Request(UNLOCK_PLACEMENT, [self = eng::Ref<NewThemesPanel>(this)](int amount) {
    if (NewThemesPanel* panel = self.get()) panel->SelectThemes(amount);
  });
}

void NewThemesPanel::SelectThemes(int) {
  eng::LogError("rewarded");
  if (ShopManager* shop = shopManager.get()) shop->SelectTheme(_newThemesIndex + 1);
  gameObject().SetActive(false);
}
