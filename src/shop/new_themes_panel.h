// NewThemesPanel: the offer of a new background theme, shown on leaving a level of the level
// manager's unlockThemesLevels table.
//
//   NewThemesPanel& offer = panel.AddComponent<NewThemesPanel>();
//   offer.background = bigPicture; offer.newThemesThumbnail = thumbnail; offer.unlockButton = take;
//   offer.themesThumbnails = {...}; offer.backgrounds = {...};   // entry p: table position p
//   offer.shopManager = shop;
//   offer.UpdateNewThemes();   // the level manager prepares it, then shows the panel
//
// Preparing reveals the theme for good (status Locked, stored at once) and shows its background
// and thumbnail; the theme offered at table position p is p + 1. A level outside the table
// changes nothing. Taking the offer (the unlock button) at once
// selects the theme through the shop (cards, background, store) and closes the panel. The
// panel's close control is bound in the scene and leaves the theme Locked.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "shop/offer_panel.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

class ShopManager;

class ShopWidgets;
struct ShopUi;
struct ShopUiDef;

class NewThemesPanel : public eng::ComponentOf<NewThemesPanel, OfferPanel> {
 public:
  eng::Ref<eng::Image> background;
  eng::Ref<eng::Image> newThemesThumbnail;
  std::vector<eng::SpritePtr> themesThumbnails;
  std::vector<eng::SpritePtr> backgrounds;
  eng::Ref<ShopManager> shopManager;

  void UpdateNewThemes();

  int NewThemesIndex() const { return _newThemesIndex; }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Start() override;

 private:
  void ShowAdsReward() override;
  void SelectThemes(int amount);

  int _newThemesIndex = 0;
};

// The offered background over the whole screen with a card at the bottom, inactive; its close
// control closes it.
void BuildNewThemesPanel(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out);
