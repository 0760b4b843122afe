// The shop's part of the game screen, built in code: the background picture (under the world),
// the music sidebar with the shop button, the shop dialog with a card per track and per theme,
// and the two offers of new content.
//
//   ShopUiDef def;
//   def.canvas = &gameCanvas;          // the game screen's canvas
//   def.gameManager = &gameManager;    // "Game Manager", which carries MusicManager
//   def.contentDir = "/path/to/content";
//   ShopUi ui = BuildShopUi(world, def);   // adds ThemesManager to "Game Manager"
//   gameManager.newMusicPanel = ui.musicOffer; gameManager.newThemesPanel = ui.themesOffer;
//
// Layout for the 1080 x 1920 reference canvas, every control at least 130 units (48 dp on a
// typical phone) in both directions:
// - the sidebar: a strip along the bottom with the previous/next chevrons, the track in use, its
//   neighbours and the spectrum; the shop button above its right end;
// - the dialog: a box of 1000 x 1780 with its title, close button and two tabs, "Music" (the 11
//   track cards in a 2-column grid) and "Themes" (the 6 theme cards in a 3-column grid); both
//   grids fit the box, which fits every portrait or landscape canvas (the canvas is never less
//   than 1920 units tall), so neither list needs to scroll;
// - the offers: a centred card over a dim backdrop (tracks), or the offered background over the
//   whole screen with a card at the bottom (themes). Each has an unlock control and a decline.
//
// Wiring: each track card's select control calls ShopManager::SelectTrack with its index, its
// preview control PreviewTrack (or, while that card previews, StopPreviewTrack), its unlock
// button Track::Unlock; each theme card's select control calls SelectTheme, its unlock button
// Themes::Unlock; the close button and switching to the themes tab end a preview and the close
// button runs ShopMenu::CloseDialog; the shop button opens the dialog on the music tab; the
// sidebar's chevrons call PrevTrack / NextTrack; the offers' decline controls deactivate them.
#pragma once

#include <string>

#include "engine/ref.h"

namespace eng {
class Button;
class GameObject;
class Image;
class World;
}  // namespace eng

class MusicSidebar;
class NewMusicPanel;
class NewThemesPanel;
class ShopManager;
class ShopMenu;
class ThemesManager;

struct ShopUiDef {
  eng::GameObject* canvas = nullptr;       // the game screen's canvas (required)
  eng::GameObject* gameManager = nullptr;  // "Game Manager", carrying MusicManager (required)
  std::string contentDir;                  // the content folder ("" = served from elsewhere)
  int backgroundSortingOrder = -100;       // of the behind-world canvas made for the background
};

struct ShopUi {
  eng::ObjectRef backgroundCanvas;
  eng::Ref<eng::Image> background;
  eng::Ref<ThemesManager> themesManager;
  eng::ObjectRef dialog;
  eng::Ref<ShopManager> shopManager;
  eng::Ref<ShopMenu> shopMenu;
  eng::ObjectRef tracksPage;
  eng::ObjectRef themesPage;
  eng::Ref<eng::Button> tracksTab;
  eng::Ref<eng::Button> themesTab;
  eng::Ref<eng::Button> closeButton;
  eng::Ref<eng::Button> shopButton;
  eng::ObjectRef sidebarObject;
  eng::Ref<MusicSidebar> musicSidebar;
  eng::Ref<eng::Button> prevButton;
  eng::Ref<eng::Button> nextButton;
  eng::Ref<NewMusicPanel> musicOffer;
  eng::Ref<NewThemesPanel> themesOffer;
  eng::Ref<eng::Button> themesOfferClose;
};

ShopUi BuildShopUi(eng::World& world, const ShopUiDef& def);

// Shows one page of the open dialog: the track cards (music) or the theme cards.
void ShowShopPage(const ShopUi& ui, bool music);
