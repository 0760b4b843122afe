/*
 * Assembles the shop under the game canvas and connects its controls to the objects that act on
 * them. BuildShopUi runs the builders in turn, and each adds its objects and records handles in
 * one shared ShopUi. JoinSidebarToShop dereferences handles from both the sidebar and the dialog,
 * so it has to follow both. Listeners outlive the build, so they capture copies of handles and
 * test them when pressed.
 */
#include "shop/shop_ui.h"

#include <vector>

#include "common/ui_kit.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "locale/language.h"
#include "shop/music_sidebar.h"
#include "shop/new_music_panel.h"
#include "shop/new_themes_panel.h"
#include "shop/shop_art.h"
#include "shop/shop_manager.h"
#include "shop/shop_menu.h"
#include "shop/shop_widgets.h"
#include "shop/themes.h"
#include "shop/themes_manager.h"
#include "shop/track.h"

namespace {

constexpr glm::vec2 kBoxSize{1000.0f, 1780.0f};

// Entry i belongs to theme i: a card looks its picture up by its own index, so the order here must
// stay that of the cards.
std::vector<eng::SpritePtr> ThemePictures(const ShopArt& art, std::string (*path)(int), glm::vec2 size) {
  std::vector<eng::SpritePtr> list;
  for (int i = 0; i < ShopArt::THEME_COUNT; ++i) list.push_back(art.Sprite(path(i), size));
  return list;
}

void BuildDialog(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out) {
  const ShopArt& art = ui.art();
  eng::GameObject& dialog = ui.Node(*def.canvas, "Shop Dialog", ShopWidgets::Fill());
  out.dialog = dialog;
  // The box is a sibling of Dim, not its child, so the CanvasGroup handed to ShopMenu as
  // background does not cover the box.
  eng::GameObject& dim = ui.Panel(dialog, "Dim", ShopWidgets::Fill(), nullptr, ui::kBackdrop);
  auto& dimGroup = dim.AddComponent<eng::CanvasGroup>();
  eng::GameObject& box = ui.Panel(dialog, "Box", ShopWidgets::Centre({0, 0}, kBoxSize),
                                  art.Sprite("shop/dialog.png", kBoxSize), ui::kPaper);

  ui.Label(box, "Title", ShopWidgets::At({0.5f, 1.0f}, {0.0f, -92.0f}, {600.0f, 110.0f}),
           Tr(TextKey::ShopTitle), 80.0f);
  out.closeButton = ui::RoundButton(box, "Close", art, "close", {1.0f, 1.0f}, {-105.0f, -92.0f},
                                    ui::kTouchTarget, ui::kSoft);
  // The tabs start in the colours ShowShopPage would give them for the music page. At 440 wide and
  // 235 either side of the middle they leave 30 units between them.
  out.tracksTab =
      ui::PillButton(box, "Music Tab", art, "music_note", Tr(TextKey::MusicTab), {0.5f, 1.0f},
                     {-235.0f, -240.0f}, {440.0f, ui::kTouchTarget}, ui::kAccent, ui::kWhite, 46.0f);
  out.themesTab = ui::PillButton(box, "Themes Tab", art, "palette", Tr(TextKey::ThemesTab), {0.5f, 1.0f},
                                 {235.0f, -240.0f}, {440.0f, ui::kTouchTarget}, ui::kSoft, ui::kInk, 46.0f);

  // Both components must exist before the cards are built, as the card builders take the manager
  // by reference.
  ShopManager& shop = dialog.AddComponent<ShopManager>();
  ShopMenu& menu = dialog.AddComponent<ShopMenu>();
  menu.box = box;
  menu.background = dimGroup;
  shop.gameManager = def.gameManager;
  out.shopManager = shop;
  out.shopMenu = menu;

  // Pages below the tabs; each grid's cards are the only children of their list object, so a
  // card's sibling index is its track or theme index.
  const Place page{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -330.0f}, {960.0f, 1440.0f}};
  // Both pages use the same place and lie over each other, so only one may be active at a time.
  // The page ends 330 + 1440 = 1770 units down the 1780 box.
  eng::GameObject& tracksPage = ui.Node(box, "Tracks Page", page);
  eng::GameObject& trackCards = ui.Node(tracksPage, "Track Cards", ShopWidgets::Fill());
  for (int i = 0; i < ShopArt::TRACK_COUNT; ++i)
    shop.trackList.emplace_back(BuildTrackCard(ui, trackCards, i, shop));
  // The hint hangs from the page, not from the card list, where it would count as a sibling of the
  // cards.
  ui.Label(tracksPage, "Hint", {{1.0f, 0.0f}, {1.0f, 0.0f}, {-10.0f, 50.0f}, {470.0f, 150.0f}},
           Tr(TextKey::TrackEveryLevels, 7), 38.0f, ui::kSoftInk)
      .wrap = true;

  eng::GameObject& themesPage = ui.Node(box, "Themes Page", page);
  eng::GameObject& themeCards = ui.Node(themesPage, "Theme Cards", ShopWidgets::Fill());
  // The pictures are fetched once here and the same two lists go to every theme card.
  const auto thumbs = ThemePictures(art, &ShopArt::ThumbPath, {180.0f, 320.0f});
  const auto grayThumbs = ThemePictures(art, &ShopArt::GrayThumbPath, {180.0f, 320.0f});
  for (int i = 0; i < ShopArt::THEME_COUNT; ++i) {
    shop.themesList.emplace_back(BuildThemeCard(ui, themeCards, i, shop, thumbs, grayThumbs));
  }
  // Two rows of theme cards, each about 519 tall with a gap of 30, end near 1068. The hint is 80
  // tall and centred at 1130, so it starts at 1090, just below them.
  ui.Label(themesPage, "Hint", ShopWidgets::At({0.5f, 1.0f}, {0.0f, -1130.0f}, {900.0f, 80.0f}),
           Tr(TextKey::ThemeEveryLevels, 21), 40.0f, ui::kSoftInk);
  themesPage.SetActive(false);
  out.tracksPage = tracksPage;
  out.themesPage = themesPage;

  eng::Ref<ShopManager> shopRef(shop);
  eng::Ref<ShopMenu> menuRef(menu);
  // The two handles are tested separately, so the dialog still closes when the manager is gone.
  out.closeButton->AddListener([shopRef, menuRef] {
    if (ShopManager* s = shopRef.get()) s->StopPreviewTrack();
    if (ShopMenu* m = menuRef.get()) m->CloseDialog();
  });
  // A copy, because `out` refers to a local of BuildShopUi that is gone by the time a tab is
  // pressed. It must be taken after the tabs and pages are set; handles filled in later are
  // missing from it.
  const ShopUi pages = out;
  out.tracksTab->AddListener([pages] { ShowShopPage(pages, true); });
  // Only this tab ends a preview; pressing the music tab leaves a running one alone.
  out.themesTab->AddListener([pages, shopRef] {
    if (ShopManager* s = shopRef.get()) s->StopPreviewTrack();
    ShowShopPage(pages, false);
  });
  dialog.SetActive(false);
}

// The sidebar is built before the dialog (so the dialog draws over it) and joined to it here.
void JoinSidebarToShop(ShopUi& out) {
  // The links go both ways, and each track card gets the sidebar too, so the cards must already be
  // in trackList.
  out.musicSidebar->shopManager = out.shopManager;
  out.shopManager->musicSidebar = out.musicSidebar;
  for (const eng::Ref<Track>& card : out.shopManager->trackList) {
    if (Track* track = card.get()) track->musicSidebar = out.musicSidebar;
  }
  // Copied for the listener once BuildDialog has filled in the dialog, pages and tabs it needs.
  const ShopUi opened = out;
  out.shopButton->AddListener([opened] {
    if (eng::GameObject* dialog = opened.dialog.get()) {
      // Choosing the page before activating the dialog makes it open on the music page even if it
      // was closed on the themes.
      ShowShopPage(opened, true);
      dialog->SetActive(true);
    }
  });
}

}  // namespace

void ShowShopPage(const ShopUi& ui, bool music) {
  if (eng::GameObject* page = ui.tracksPage.get()) page->SetActive(music);
  if (eng::GameObject* page = ui.themesPage.get()) page->SetActive(!music);
  // Label and icon are found by child name, so renaming those children would leave them in their
  // old colour on a tab change, with no error.
  auto look = [](const eng::Ref<eng::Button>& tab, bool chosen) {
    eng::Button* b = tab.get();
    if (!b) return;
    if (auto* image = b->gameObject().GetComponent<eng::Image>())
      image->color = chosen ? ui::kAccent : ui::kSoft;
    const glm::vec4 ink = chosen ? ui::kWhite : ui::kInk;
    eng::GameObject* label = b->gameObject().FindChild("Label");
    if (eng::Text* text = label ? label->GetComponent<eng::Text>() : nullptr) text->color = ink;
    eng::GameObject* icon = b->gameObject().FindChild("Icon");
    if (eng::Image* glyph = icon ? icon->GetComponent<eng::Image>() : nullptr) glyph->color = ink;
  };
  look(ui.tracksTab, music);
  look(ui.themesTab, !music);
}

// The art and the widget builder live only for this call, so nothing that is built may keep a
// reference to either.
ShopUi BuildShopUi(eng::World& world, const ShopUiDef& def) {
  ShopArt art(def.contentDir);
  ShopWidgets ui(world, art);
  ShopUi out;
  // Sibling order is drawing order: the sidebar, then the dialog over it, then the offers.
  BuildThemeBackground(ui, def, out);
  BuildMusicSidebar(ui, def, out);
  BuildDialog(ui, def, out);
  JoinSidebarToShop(out);
  BuildNewMusicPanel(ui, def, out);
  BuildNewThemesPanel(ui, def, out);
  return out;
}
