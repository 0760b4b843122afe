/*
 * Offers a background theme when the level just left stands in the unlock table. The builder
 * creates the panel inactive and fills two picture lists in table order. UpdateNewThemes turns the
 * saved level into a table position p, which picks the pictures, while p + 1 is the theme number
 * given to the store and the shop. Pressing the unlock button runs ShowAdsReward, which selects
 * that theme and hides the panel.
 */
#include "shop/new_themes_panel.h"

#include <string>

#include "common/ui_kit.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "level/game_manager.h"
#include "locale/language.h"
#include "settings/item_status.h"
#include "settings/save_load_manager.h"
#include "shop/offer_levels.h"
#include "shop/shop_art.h"
#include "shop/shop_manager.h"
#include "shop/shop_ui.h"
#include "shop/shop_widgets.h"

namespace {
// A position past the end of the list keeps the image's present sprite and logs the theme number,
// p + 1. The caller must rule out a negative p, because the size check does not catch it.
void ShowEntry(const eng::Ref<eng::Image>& image, const std::vector<eng::SpritePtr>& list, int p,
               const char* what) {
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
  OfferPanel::VisitRefs(visitor);
  visitor.Visit(background);
  visitor.Visit(newThemesThumbnail);
  visitor.Visit(shopManager);
}

void NewThemesPanel::Start() {
  UpdateNewThemes();
  BindUnlock();
}

void NewThemesPanel::UpdateNewThemes() {
  // The saved level is one past the level just left. If it is 11 and the table holds 10 at
  // position 2, left is 10, p is 2 and theme 3 is offered.
  const int left = SaveLoadManager::LoadCurrentLevel() - 1;
  const int p = OfferPosition(GameManager::unlockThemesLevels, left);
  // Returning here keeps the previous index, pictures and stored status.
  if (p < 0) return;
  _newThemesIndex = p;
  SaveLoadManager::SaveThemesStatus(_newThemesIndex + 1, static_cast<int>(ItemStatus::Locked));
  ShowEntry(background, backgrounds, p, "background");
  ShowEntry(newThemesThumbnail, themesThumbnails, p, "thumbnail");
}

void NewThemesPanel::ShowAdsReward() {
  SelectThemes(1);
}

// The amount has no effect on the choice. Without a shop manager nothing is selected, yet the
// panel still closes.
void NewThemesPanel::SelectThemes(int) {
  eng::LogError("rewarded");
  if (ShopManager* shop = shopManager.get()) shop->SelectTheme(_newThemesIndex + 1);
  gameObject().SetActive(false);
}

void BuildNewThemesPanel(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out) {
  const ShopArt& art = ui.art();
  eng::GameObject& panel = ui.Node(*def.canvas, "New Themes Panel", ShopWidgets::Fill());
  NewThemesPanel& offer = panel.AddComponent<NewThemesPanel>();
  // The offered background over the whole screen, as the game would look in it.
  offer.background = ui.PanelImage(panel, "Background", ShopWidgets::Fill(), nullptr, ui::kWhite);
  eng::GameObject& card = ui.Panel(
      panel, "Card", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 60.0f}, {960.0f, 960.0f}},
      art.Sprite("shop/dialog.png", {960.0f, 960.0f}), {ui::kPaper.r, ui::kPaper.g, ui::kPaper.b, 0.96f});
  ui.Label(card, "Title", ShopWidgets::At({0.5f, 1.0f}, {140.0f, -100.0f}, {560.0f, 100.0f}),
           Tr(TextKey::NewThemeTitle), 68.0f);
  ui.Label(card, "Sub", ShopWidgets::At({0.5f, 1.0f}, {140.0f, -205.0f}, {560.0f, 110.0f}),
           Tr(TextKey::NewThemeBody), 38.0f, ui::kSoftInk)
      .wrap = true;
  // The thumbnail fills its slot at the pictures' 9:16, on a thin white mat that sets it off
  // from the card's paper.
  constexpr float kMat = 6.0f;
  // With the mat on both sides the frame measures 270 + 12 by 480 + 12, so 282 by 492.
  constexpr glm::vec2 kThumbSize{270.0f, 480.0f};
  eng::GameObject& thumbFrame =
      ui.Panel(card, "Thumbnail Frame",
               {{0.0f, 1.0f}, {0.0f, 1.0f}, {60.0f, -45.0f}, kThumbSize + 2.0f * kMat}, nullptr, ui::kWhite);
  eng::Image& thumb =
      ui.PanelImage(thumbFrame, "Thumbnail", ShopWidgets::Fill(glm::vec2(2.0f * kMat)), nullptr);
  offer.newThemesThumbnail = thumb;
  offer.unlockButton = ui::PillButton(card, "Unlock", art, "lock", Tr(TextKey::NewThemeAction), {0.5f, 0.0f},
                                      {0.0f, 305.0f}, {760.0f, 150.0f}, ui::kAccent, ui::kWhite, 50.0f);
  out.themesOfferClose =
      ui::PillButton(card, "Close", art, "", Tr(TextKey::NotNow), {0.5f, 0.0f}, {0.0f, 135.0f},
                     {760.0f, ui::kTouchTarget}, ui::kSoft, ui::kInk, 46.0f);
  // A missing picture still adds its null sprite, so entry p stays theme p + 1 in both lists.
  for (size_t p = 0; p < GameManager::unlockThemesLevels.size(); ++p) {
    offer.themesThumbnails.push_back(
        art.Sprite(ShopArt::ThumbPath(static_cast<int>(p) + 1), {180.0f, 320.0f}));
    offer.backgrounds.push_back(art.Sprite(ShopArt::ThemePath(static_cast<int>(p) + 1), {1080.0f, 1920.0f}));
  }
  // The shop manager must already be set in out when this builder runs.
  offer.shopManager = out.shopManager;
  // The listener holds a reference and checks it, so a press after the panel is gone does nothing.
  out.themesOfferClose->AddListener([panelRef = eng::ObjectRef(panel)] {
    if (eng::GameObject* p = panelRef.get()) p->SetActive(false);
  });
  out.themesOffer = offer;
  panel.SetActive(false);
}
