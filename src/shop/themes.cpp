#include "shop/themes.h"

#include "common/ui_kit.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "locale/language.h"
#include "settings/save_load_manager.h"
#include "shop/shop_art.h"
#include "shop/shop_manager.h"
#include "shop/shop_store.h"
#include "shop/shop_widgets.h"

namespace {
eng::SpritePtr Entry(const std::vector<eng::SpritePtr>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

void Themes::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(_thumbnail);
  visitor.Visit(_outline);
  visitor.Visit(_themesButton);
  visitor.Visit(_unlockButton);
}

int Themes::ThemesIndex() const {
  return _indexTaken ? _themesIndex : gameObject().GetSiblingIndex();
}

void Themes::Awake() {
  _themesIndex = gameObject().GetSiblingIndex();
  _indexTaken = true;
}

void Themes::Start() {
  UpdateStatus();
  _started = true;
}

void Themes::UpdateStatus() {
  _status = ShopStore::LoadThemesStatus(ThemesIndex());
  Draw();
}

void Themes::Draw() {
  eng::SpritePtr picture, outline;
  bool unlockShown = false, selectable = false;
  switch (static_cast<ItemStatus>(_status)) {
    case ItemStatus::Unknown:
      picture = thumbnailUnknown;
      outline = containerDashed;
      break;
    case ItemStatus::Locked:
      picture = Entry(_thumbnailNoColor, ThemesIndex());
      outline = containerDashed;
      unlockShown = true;
      break;
    case ItemStatus::Unlocked:
      picture = Entry(thumbnails, ThemesIndex());
      outline = container;
      selectable = true;
      break;
    case ItemStatus::Selected:
      picture = Entry(thumbnails, ThemesIndex());
      outline = containerSelected;
      break;
    default:
      return;  // not a status: the card keeps its look
  }
  if (eng::Image* image = _thumbnail.get()) {
    image->sprite = picture;
    // A theme's picture fills its slot; the icon of one not yet revealed keeps its shape.
    image->preserveAspect = picture == thumbnailUnknown;
  }
  if (eng::Image* image = _outline.get()) image->sprite = outline;
  if (eng::Button* unlock = _unlockButton.get()) unlock->gameObject().SetActive(unlockShown);
  if (eng::Button* select = _themesButton.get()) select->interactable = selectable;
}

void Themes::SetStatus(ItemStatus status) {
  _status = static_cast<int>(status);
  SaveLoadManager::SaveThemesStatus(ThemesIndex(), _status);
  Draw();
}

void Themes::Select() {
  SetStatus(ItemStatus::Selected);
}

void Themes::UnSelect() {
  // The store decides, not the last redraw: another Part may have selected this theme since.
  if (ShopStore::LoadThemesStatus(ThemesIndex()) == static_cast<int>(ItemStatus::Selected)) {
    SetStatus(ItemStatus::Unlocked);
  }
}

void Themes::Unlock() {
  UnlockThemes(1);
}

void Themes::UnlockThemes(int) {
  eng::LogError("rewarded");
  SetStatus(ItemStatus::Unlocked);
}

namespace {
// The picture fills its slot, inset evenly from the card's outline, at the thumbnails' 9:16.
constexpr float kPictureInset = 16.0f;
constexpr float kPictureWidth = 274.0f;
constexpr glm::vec2 kPictureSize{kPictureWidth, kPictureWidth * 16.0f / 9.0f};
constexpr glm::vec2 kThemeCardSize = kPictureSize + glm::vec2(2.0f * kPictureInset);
constexpr float kThemeCardGap = 21.0f;  // three cards across the 960-wide page
constexpr float kThemeRowGap = 30.0f;
// The unlock pill lies on the picture's lower part, just inside the picture's edges: every unit
// of its width goes to the label, which in some languages is twice as long as "Unlock".
constexpr float kPillInset = 4.0f;
}  // namespace

Themes& BuildThemeCard(ShopWidgets& ui, eng::GameObject& parent, int index, ShopManager& shop,
                       const std::vector<eng::SpritePtr>& thumbs,
                       const std::vector<eng::SpritePtr>& grayThumbs) {
  const ShopArt& art = ui.art();
  const int col = index % 3;
  const int row = index / 3;
  const glm::vec2 offset{
      static_cast<float>(col - 1) * (kThemeCardSize.x + kThemeCardGap),
      -kThemeCardSize.y * 0.5f - static_cast<float>(row) * (kThemeCardSize.y + kThemeRowGap)};
  eng::GameObject& card =
      ui.Node(parent, "Theme" + std::to_string(index), ShopWidgets::At({0.5f, 1.0f}, offset, kThemeCardSize));
  card.AddComponent<eng::Graphic>();  // the whole card takes the press
  Themes& theme = card.AddComponent<Themes>();
  eng::Button& select = card.AddComponent<eng::Button>();
  ShopWidgets::KeepLookWhenDisabled(select);
  theme._themesButton = select;

  // The backdrop shows only around the icon of a theme not yet revealed: a picture covers it.
  ui.PanelImage(card, "Backdrop", ShopWidgets::Centre({0, 0}, kPictureSize), art.Sprite("ui/card.png"),
                ui::kSoftInk)
      .raycastTarget = false;
  eng::Image& picture = ui.PanelImage(card, "Picture", ShopWidgets::Centre({0, 0}, kPictureSize), nullptr);
  picture.raycastTarget = false;
  theme._thumbnail = picture;
  eng::Image& outline = ui.PanelImage(card, "Outline", ShopWidgets::Fill(), nullptr);
  outline.raycastTarget = false;
  outline.color = glm::vec4(1.0f);
  theme._outline = outline;

  theme.container = art.Sprite("shop/theme_outline.png", kThemeCardSize);
  theme.containerDashed = art.Sprite("shop/theme_outline_dashed.png", kThemeCardSize);
  theme.containerSelected = art.Sprite("shop/theme_outline_selected.png", kThemeCardSize);
  theme.thumbnailUnknown = art.Sprite(ShopArt::IconPath("palette"));
  theme.thumbnails = thumbs;
  theme._thumbnailNoColor = grayThumbs;

  constexpr glm::vec2 kPillSize{kPictureSize.x - 2.0f * kPillInset, ui::kTouchTarget};
  eng::Button& unlock = ui::PillButton(card, "Unlock", art, "", Tr(TextKey::Unlock), {0.5f, 0.0f},
                                       {0.0f, kPictureInset + kPillInset + kPillSize.y * 0.5f}, kPillSize,
                                       ui::kAccent, ui::kWhite, 40.0f, ui::PillEndInset(kPillSize.y));
  theme._unlockButton = unlock;

  eng::Ref<ShopManager> shopRef(shop);
  eng::Ref<Themes> themeRef(theme);
  select.AddListener([shopRef, index] {
    if (ShopManager* s = shopRef.get()) s->SelectTheme(index);
  });
  unlock.AddListener([themeRef] {
    if (Themes* t = themeRef.get()) t->Unlock();
  });
  return theme;
}
