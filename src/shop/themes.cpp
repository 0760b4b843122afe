#include "shop/themes.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "settings/save_load_manager.h"
#include "shop/shop_rewards.h"
#include "shop/shop_store.h"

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

int Themes::ThemesIndex() const { return _indexTaken ? _themesIndex : gameObject().GetSiblingIndex(); }

void Themes::Awake() {
  _themesIndex = gameObject().GetSiblingIndex();
  _indexTaken = true;
}

void Themes::Start() {
  UpdateStatus();
  _started = true;
}

void Themes::OnEnable() {
  if (_started) UpdateStatus();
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
  if (eng::Image* image = _thumbnail.get()) image->sprite = picture;
  if (eng::Image* image = _outline.get()) image->sprite = outline;
  if (eng::Button* unlock = _unlockButton.get()) unlock->gameObject().SetActive(unlockShown);
  if (eng::Button* select = _themesButton.get()) select->interactable = selectable;
}

void Themes::SetStatus(ItemStatus status) {
  _status = static_cast<int>(status);
  SaveLoadManager::SaveThemesStatus(ThemesIndex(), _status);
  Draw();
}

void Themes::Select() { SetStatus(ItemStatus::Selected); }

void Themes::UnSelect() {
  // The store decides, not the last redraw: another Part may have selected this theme since.
  if (ShopStore::LoadThemesStatus(ThemesIndex()) == static_cast<int>(ItemStatus::Selected)) {
    SetStatus(ItemStatus::Unlocked);
  }
}

void Themes::Unlock() {
  ShopRewards::Request(UNLOCK_PLACEMENT, [card = eng::Ref<Themes>(this)](int amount) {
    if (Themes* t = card.get()) t->UnlockThemes(amount);
  });
}

void Themes::UnlockThemes(int) {
  eng::LogError("rewarded");
  SetStatus(ItemStatus::Unlocked);
}
