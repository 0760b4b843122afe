/*
 * Keeps the game screen's background picture, and the colour of a label drawn on it, in step with
 * one theme index. At start the stored index is loaded and drawn; a later change draws the new
 * theme and writes both the index and the theme statuses. The builder at the end makes the canvas
 * and its image and fills the picture list, whose size is the bound for an index.
 */
#include "shop/themes_manager.h"

#include <string>

#include "common/ui_kit.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "settings/item_status.h"
#include "settings/save_load_manager.h"
#include "shop/shop_art.h"
#include "shop/shop_store.h"
#include "shop/shop_ui.h"
#include "shop/shop_widgets.h"

void ThemesManager::Start() {
  _currentBackgroundIndex = ShopStore::LoadCurrentThemesIndex(static_cast<int>(backgrounds.size()));
  Show(_currentBackgroundIndex);
}

void ThemesManager::Show(int index) {
  if (index < 0 || index >= static_cast<int>(backgrounds.size())) return;
  // With 6 backgrounds and 5 label colours, index 5 changes the picture and leaves the label's
  // colour as it was.
  if (eng::Image* image = background.get()) image->sprite = backgrounds[static_cast<size_t>(index)];
  eng::Text* text = label.get();
  if (text && index < static_cast<int>(labelColors.size()))
    text->color = labelColors[static_cast<size_t>(index)];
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
  // Only a stored Selected is turned into Unlocked, so a Locked theme stays Locked: with theme 0
  // selected, index 2 gives 2 Selected, 0 Unlocked.
  for (int p = 0; p < count; ++p) {
    if (p == index) {
      SaveLoadManager::SaveThemesStatus(p, selected);
    } else if (SaveLoadManager::LoadThemesStatus(p) == selected) {
      SaveLoadManager::SaveThemesStatus(p, static_cast<int>(ItemStatus::Unlocked));
    }
  }
}

void BuildThemeBackground(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out) {
  eng::World& world = ui.world();
  eng::GameObject& canvasObject = world.CreateObject("Background Canvas", def.canvas->parent());
  auto& canvas = canvasObject.AddComponent<eng::Canvas>();
  canvas.behindWorld = true;
  canvas.sortingOrder = def.backgroundSortingOrder;
  if (const auto* screen = def.canvas->GetComponent<eng::Canvas>())
    canvas.referenceSize = screen->referenceSize;
  out.backgroundCanvas = canvasObject;
  // Untinted: the theme's picture as it was painted (white, too, when a picture is missing).
  eng::Image& background =
      ui.PanelImage(canvasObject, "Background", ShopWidgets::Fill(), nullptr, ui::kWhite);
  background.raycastTarget = false;
  out.background = background;
  ThemesManager& themes = def.gameManager->AddComponent<ThemesManager>();
  themes.background = background;
  // Fill the list before Start runs, because Start passes its size as the bound for the stored
  // index.
  for (int i = 0; i < ShopArt::THEME_COUNT; ++i)
    themes.backgrounds.push_back(ui.art().Sprite(ShopArt::ThemePath(i), {1080.0f, 1920.0f}));
  out.themesManager = themes;
}
