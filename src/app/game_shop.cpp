// The shop's part of the game screen, built by the shop's own builder (shop_ui.h) and joined to
// the rest: the level manager opens the offers (WireScreen joins the music button to the
// sidebar's spectrum).
#include "app/game_screen.h"
#include "common/ui_kit.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "level/game_manager.h"
#include "shop/music_sidebar.h"
#include "shop/new_music_panel.h"
#include "shop/new_themes_panel.h"
#include "shop/shop_art.h"
#include "shop/shop_ui.h"
#include "shop/themes_manager.h"

namespace app {

namespace {
constexpr int kNightTheme = 5;  // the one dark background among the themes
}  // namespace

void BuildShop(eng::World& world, const GameContent& content, GameScreen& screen) {
  ShopUiDef def;
  def.canvas = screen.canvas;
  def.gameManager = screen.managers;
  def.contentDir = content.root();
  const ShopUi shop = BuildShopUi(world, def);
  screen.background = shop.backgroundCanvas.get();
  screen.gameManager->newThemesPanel = shop.themesOffer;
  screen.gameManager->newMusicPanel = shop.musicOffer;
  screen.musicSidebar = shop.musicSidebar.get();
  screen.shopButton = shop.shopButton.get();
  if (ThemesManager* themes = shop.themesManager.get()) {
    // The level label stands on the background: dark ink on the light themes, paper on the night.
    themes->label = screen.levelLabel;
    themes->labelColors.assign(ShopArt::THEME_COUNT, ui::kInk);
    themes->labelColors[kNightTheme] = ui::kPaper;
  }
}

}  // namespace app
