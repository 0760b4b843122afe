// Themes: one background theme's card in the shop. Its index is its position among its sibling
// cards; every redraw reads the theme's status from the store.
//
//   Themes& card = cardObject.AddComponent<Themes>();
//   card.thumbnails = {...}; card._thumbnailNoColor = {...};   // one entry per theme, card order
//   card._thumbnail = pictureImage; card._outline = outlineImage; card._themesButton = ...;
//   card.UpdateStatus();   // reads "Themes<i>Status" and draws it
//
// How each status looks:
//   Unknown   picture thumbnailUnknown, no unlock button, dashed outline, not selectable
//   Locked    the colourless thumbnail, the unlock button, dashed outline, not selectable
//   Unlocked  the colour thumbnail, no unlock button, plain outline, selectable
//   Selected  the colour thumbnail, no unlock button, the selected outline, not selectable
// A stored value that is not a status shows as Unknown (ShopStore). A thumbnail list shorter
// than the card's index draws no picture rather than reading past its end.
//
// The unlock button runs UnlockThemes at once, which logs
// "rewarded" and leaves the theme Unlocked, not Selected.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "settings/item_status.h"
#include "shop/shop_card.h"

namespace eng {
class Button;
class GameObject;
class Image;
}  // namespace eng

class ShopManager;
class ShopWidgets;

class Themes : public eng::ComponentOf<Themes, ShopCard> {
 public:
  eng::SpritePtr container;
  eng::SpritePtr containerDashed;
  eng::SpritePtr containerSelected;
  eng::SpritePtr thumbnailUnknown;
  std::vector<eng::SpritePtr> thumbnails;
  std::vector<eng::SpritePtr> _thumbnailNoColor;  // set in the scene, named as the scene names it
  eng::Ref<eng::Image> _thumbnail;
  eng::Ref<eng::Image> _outline;
  eng::Ref<eng::Button> _themesButton;
  eng::Ref<eng::Button> _unlockButton;

  void UpdateStatus() override;
  void Select();
  void UnSelect();
  // The unlock button's action: runs UnlockThemes at once.
  void Unlock();
  void UnlockThemes(int amount);

  // Its place among its sibling cards: taken once it wakes, read from the tree before.
  int ThemesIndex() const;
  int Status() const { return _status; }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Draw();
  void SetStatus(ItemStatus status);

  int _themesIndex = 0;
  bool _indexTaken = false;
  int _status = static_cast<int>(ItemStatus::Unknown);
};

// The card of theme `index` in the themes page's three-column grid under `parent`, its select
// and unlock controls bound to the shop and to the card; `thumbs` and `grayThumbs` hold one
// picture per theme.
Themes& BuildThemeCard(ShopWidgets& ui, eng::GameObject& parent, int index, ShopManager& shop,
                       const std::vector<eng::SpritePtr>& thumbs,
                       const std::vector<eng::SpritePtr>& grayThumbs);
