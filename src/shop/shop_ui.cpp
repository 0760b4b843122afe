#include "shop/shop_ui.h"

#include <vector>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "settings/music_manager.h"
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
#include "level/game_manager.h"
#include "locale/language.h"

using namespace shop_colors;

namespace {

constexpr glm::vec2 kBoxSize{1000.0f, 1780.0f};
constexpr glm::vec2 kTrackCardSize{470.0f, 228.0f};
constexpr float kTrackCardGap = 12.0f;
constexpr glm::vec2 kThemeCardSize{290.0f, 460.0f};
constexpr float kThemeCardGap = 25.0f;
constexpr float kSidebarBottom = 70.0f;  // clear of the home indicator and rounded corners
constexpr float kTouch = 150.0f;  // the smallest control: 48 dp on a phone 360 dp wide

// A card's select control keeps its look while it cannot be pressed (a selected or locked card
// says so by its frame); the press still darkens it a little.
void KeepLookWhenDisabled(eng::Button& button) {
  button.disabledColor = glm::vec4(1.0f);
  button.pressedColor = {0.9f, 0.9f, 0.9f, 1.0f};
}

std::vector<eng::SpritePtr> ThemePictures(const ShopArt& art, std::string (*path)(int), glm::vec2 size) {
  std::vector<eng::SpritePtr> list;
  for (int i = 0; i < ShopArt::THEME_COUNT; ++i) list.push_back(art.Sprite(path(i), size));
  return list;
}

Track& BuildTrackCard(ShopWidgets& ui, eng::GameObject& parent, int index, ShopManager& shop) {
  const ShopArt& art = ui.art();
  const int col = index % 2;
  const int row = index / 2;
  const glm::vec2 offset{(static_cast<float>(col) - 0.5f) * (kTrackCardSize.x + 20.0f),
                         -kTrackCardSize.y * 0.5f - static_cast<float>(row) * (kTrackCardSize.y + kTrackCardGap)};
  eng::GameObject& card = ui.Panel(parent, "Track" + std::to_string(index), ShopWidgets::At({0.5f, 1.0f}, offset, kTrackCardSize),
                                   nullptr);
  Track& track = card.AddComponent<Track>();
  track.container = art.Sprite("shop/track_card.png", kTrackCardSize);
  track.containerDashed = art.Sprite("shop/track_card_dashed.png", kTrackCardSize);
  track.trackName = art.trackNames[static_cast<size_t>(index)];
  eng::Button& select = card.AddComponent<eng::Button>();
  KeepLookWhenDisabled(select);
  track.trackButton = select;

  ui.Icon(card, "Note", ShopWidgets::At({1.0f, 0.0f}, {-78.0f, 86.0f}, {96.0f, 96.0f}), "music_note", kSoft);
  track.trackNameTxt = ui.Label(card, "Name", {{0.0f, 1.0f}, {0.0f, 1.0f}, {32.0f, -12.0f}, {410.0f, 52.0f}}, "", 40.0f,
                                kInk, eng::TextAlign::Left);

  eng::GameObject& pin = ui.Node(card, "Pin", {{0.0f, 0.0f}, {0.0f, 0.0f}, {20.0f, 12.0f}, {300.0f, kTouch}});
  eng::Image& disc = ui.PanelImage(pin, "Disc", {{0.0f, 0.5f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {96.0f, 96.0f}},
                                   art.Sprite("ui/circle.png"), kAccent);
  disc.raycastTarget = false;
  ui.Icon(disc.gameObject(), "Check", ShopWidgets::Centre({0, 0}, {64.0f, 64.0f}), "check");
  ui.Label(pin, "InUse", {{0.0f, 0.5f}, {0.0f, 0.5f}, {126.0f, 0.0f}, {170.0f, 60.0f}}, Tr(TextKey::InUse), 40.0f, kAccent,
           eng::TextAlign::Left);
  track.pin = pin;

  eng::Button& preview = ui.RoundButton(card, "Preview", {{0.0f, 0.0f}, {0.0f, 0.0f}, {20.0f, 12.0f}, {kTouch, kTouch}},
                                        "play", kAccent);
  track.previewButton = preview;
  track.previewIcon = preview.gameObject().FindChild("Icon");
  eng::GameObject& spectrum = ui.Spectrum(preview.gameObject(), "Spectrum", ShopWidgets::Centre({0, 0}, {64.0f, 60.0f}), kWhite);
  spectrum.SetActive(false);
  track.spectrum = spectrum;

  eng::Button& unlock = ui.PillButton(card, "Unlock", {{1.0f, 0.0f}, {1.0f, 0.0f}, {-20.0f, 12.0f}, {270.0f, kTouch}},
                                      Tr(TextKey::Unlock), "video", kAccent, kWhite, 42.0f);
  track.unlockButton = unlock;

  eng::Ref<ShopManager> shopRef(shop);
  eng::Ref<Track> trackRef(track);
  select.AddListener([shopRef, index] {
    if (ShopManager* s = shopRef.get()) s->SelectTrack(index);
  });
  preview.AddListener([shopRef, trackRef, index] {
    ShopManager* s = shopRef.get();
    Track* t = trackRef.get();
    if (!s || !t) return;
    // A second press on the card that previews ends the preview.
    if (t->Status() == static_cast<int>(ItemStatus::Previewing)) {
      s->StopPreviewTrack();
    } else {
      s->PreviewTrack(index);
    }
  });
  unlock.AddListener([trackRef] {
    if (Track* t = trackRef.get()) t->Unlock();
  });
  return track;
}

Themes& BuildThemeCard(ShopWidgets& ui, eng::GameObject& parent, int index, ShopManager& shop,
                       const std::vector<eng::SpritePtr>& thumbs, const std::vector<eng::SpritePtr>& grayThumbs) {
  const ShopArt& art = ui.art();
  const int col = index % 3;
  const int row = index / 3;
  const glm::vec2 offset{static_cast<float>(col - 1) * (kThemeCardSize.x + kThemeCardGap),
                         -kThemeCardSize.y * 0.5f - static_cast<float>(row) * (kThemeCardSize.y + 30.0f)};
  eng::GameObject& card = ui.Node(parent, "Theme" + std::to_string(index), ShopWidgets::At({0.5f, 1.0f}, offset, kThemeCardSize));
  card.AddComponent<eng::Graphic>();  // the whole card takes the press
  Themes& theme = card.AddComponent<Themes>();
  eng::Button& select = card.AddComponent<eng::Button>();
  KeepLookWhenDisabled(select);
  theme._themesButton = select;

  ui.PanelImage(card, "Backdrop", ShopWidgets::Centre({0, 0}, {kThemeCardSize.x - 24.0f, kThemeCardSize.y - 22.0f}),
                art.Sprite("ui/card.png"), kMutedInk)
      .raycastTarget = false;
  eng::Image& picture =
      ui.PanelImage(card, "Picture", ShopWidgets::Centre({0, 0}, {kThemeCardSize.x - 40.0f, kThemeCardSize.y - 34.0f}), nullptr);
  picture.preserveAspect = true;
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

  eng::Button& unlock = ui.PillButton(card, "Unlock", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 22.0f}, {250.0f, kTouch}},
                                      Tr(TextKey::Unlock), "video", kAccent, kWhite, 40.0f);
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

}  // namespace

namespace {

void BuildDialog(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out) {
  const ShopArt& art = ui.art();
  eng::GameObject& dialog = ui.Node(*def.canvas, "Shop Dialog", ShopWidgets::Fill());
  out.dialog = dialog;
  eng::GameObject& dim = ui.Panel(dialog, "Dim", ShopWidgets::Fill(), nullptr, kDim);
  auto& dimGroup = dim.AddComponent<eng::CanvasGroup>();
  eng::GameObject& box = ui.Panel(dialog, "Box", ShopWidgets::Centre({0, 0}, kBoxSize), art.Sprite("shop/dialog.png", kBoxSize), kPaper);

  ui.Label(box, "Title", ShopWidgets::At({0.5f, 1.0f}, {0.0f, -92.0f}, {600.0f, 110.0f}), Tr(TextKey::ShopTitle), 80.0f);
  out.closeButton = ui.RoundButton(box, "Close", ShopWidgets::At({1.0f, 1.0f}, {-105.0f, -92.0f}, {kTouch, kTouch}),
                                   "close", kSoft, kInk);
  out.tracksTab = ui.PillButton(box, "Music Tab", ShopWidgets::At({0.5f, 1.0f}, {-235.0f, -240.0f}, {440.0f, kTouch}),
                                Tr(TextKey::MusicTab), "music_note", kAccent);
  out.themesTab = ui.PillButton(box, "Themes Tab", ShopWidgets::At({0.5f, 1.0f}, {235.0f, -240.0f}, {440.0f, kTouch}),
                                Tr(TextKey::ThemesTab), "palette", kSoft, kInk);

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
  eng::GameObject& tracksPage = ui.Node(box, "Tracks Page", page);
  eng::GameObject& trackCards = ui.Node(tracksPage, "Track Cards", ShopWidgets::Fill());
  for (int i = 0; i < ShopArt::TRACK_COUNT; ++i) shop.trackList.emplace_back(BuildTrackCard(ui, trackCards, i, shop));
  ui.Label(tracksPage, "Hint", {{1.0f, 0.0f}, {1.0f, 0.0f}, {-10.0f, 50.0f}, {470.0f, 150.0f}},
           Tr(TextKey::TrackEveryLevels, 7), 38.0f, kMutedInk).wrap = true;

  eng::GameObject& themesPage = ui.Node(box, "Themes Page", page);
  eng::GameObject& themeCards = ui.Node(themesPage, "Theme Cards", ShopWidgets::Fill());
  const auto thumbs = ThemePictures(art, &ShopArt::ThumbPath, {180.0f, 320.0f});
  const auto grayThumbs = ThemePictures(art, &ShopArt::GrayThumbPath, {180.0f, 320.0f});
  for (int i = 0; i < ShopArt::THEME_COUNT; ++i) {
    shop.themesList.emplace_back(BuildThemeCard(ui, themeCards, i, shop, thumbs, grayThumbs));
  }
  ui.Label(themesPage, "Hint", ShopWidgets::At({0.5f, 1.0f}, {0.0f, -1060.0f}, {900.0f, 80.0f}),
           Tr(TextKey::ThemeEveryLevels, 21), 40.0f, kMutedInk);
  themesPage.SetActive(false);
  out.tracksPage = tracksPage;
  out.themesPage = themesPage;

  eng::Ref<ShopManager> shopRef(shop);
  eng::Ref<ShopMenu> menuRef(menu);
  out.closeButton->AddListener([shopRef, menuRef] {
    if (ShopManager* s = shopRef.get()) s->StopPreviewTrack();
    if (ShopMenu* m = menuRef.get()) m->CloseDialog();
  });
  const ShopUi pages = out;
  out.tracksTab->AddListener([pages] { ShowShopPage(pages, true); });
  out.themesTab->AddListener([pages, shopRef] {
    if (ShopManager* s = shopRef.get()) s->StopPreviewTrack();
    ShowShopPage(pages, false);
  });
  dialog.SetActive(false);
}

void BuildSidebar(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out) {
  const ShopArt& art = ui.art();
  eng::GameObject& strip = ui.Panel(*def.canvas, "Music Sidebar", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kSidebarBottom}, {1020.0f, 230.0f}},
                                    art.Sprite("shop/strip.png", {1020.0f, 230.0f}), {kPaper.r, kPaper.g, kPaper.b, 0.94f});
  out.sidebarObject = strip;
  MusicSidebar& sidebar = strip.AddComponent<MusicSidebar>();
  out.musicSidebar = sidebar;

  out.prevButton = ui.RoundButton(strip, "Prev", ShopWidgets::At({0.0f, 0.5f}, {100.0f, 0.0f}, {140.0f, 140.0f}),
                                  "chevron_left", kAccent);
  out.nextButton = ui.RoundButton(strip, "Next", ShopWidgets::At({1.0f, 0.5f}, {-100.0f, 0.0f}, {140.0f, 140.0f}),
                                  "chevron_right", kAccent);
  sidebar.musicSpectrum = ui.Spectrum(strip, "Spectrum", ShopWidgets::At({0.5f, 0.5f}, {-300.0f, 38.0f}, {54.0f, 52.0f}), kAccent);
  sidebar.currentTrackText = ui.Label(strip, "Current", ShopWidgets::At({0.5f, 0.5f}, {30.0f, 38.0f}, {560.0f, 76.0f}), "", 52.0f);
  sidebar.prevTrackText = ui.Label(strip, "Previous", ShopWidgets::At({0.5f, 0.5f}, {-170.0f, -52.0f}, {330.0f, 56.0f}), "",
                                   30.0f, kMutedInk, eng::TextAlign::Left);
  sidebar.nextTrackText = ui.Label(strip, "Next Name", ShopWidgets::At({0.5f, 0.5f}, {170.0f, -52.0f}, {330.0f, 56.0f}), "",
                                   30.0f, kMutedInk, eng::TextAlign::Right);
  eng::Ref<MusicSidebar> sidebarRef(sidebar);
  out.prevButton->AddListener([sidebarRef] {
    if (MusicSidebar* s = sidebarRef.get()) s->PrevTrack();
  });
  out.nextButton->AddListener([sidebarRef] {
    if (MusicSidebar* s = sidebarRef.get()) s->NextTrack();
  });

  out.shopButton = ui.RoundButton(*def.canvas, "Shop Button", ShopWidgets::At({1.0f, 0.0f}, {-120.0f, kSidebarBottom + 330.0f}, {160.0f, 160.0f}),
                                  "shop", kAccent);
}

// The sidebar is built before the dialog (so the dialog draws over it) and joined to it here.
void JoinSidebarToShop(ShopUi& out) {
  out.musicSidebar->shopManager = out.shopManager;
  out.shopManager->musicSidebar = out.musicSidebar;
  const ShopUi opened = out;
  out.shopButton->AddListener([opened] {
    if (eng::GameObject* dialog = opened.dialog.get()) {
      ShowShopPage(opened, true);
      dialog->SetActive(true);
    }
  });
}

void BuildMusicOffer(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out) {
  const ShopArt& art = ui.art();
  eng::GameObject& panel = ui.Node(*def.canvas, "New Music Panel", ShopWidgets::Fill());
  ui.Panel(panel, "Dim", ShopWidgets::Fill(), nullptr, kDim);
  eng::GameObject& card = ui.Panel(panel, "Card", ShopWidgets::Centre({0, 0}, {920.0f, 1000.0f}),
                                   art.Sprite("shop/dialog.png", {920.0f, 1000.0f}), kPaper);
  ui.Label(card, "Title", ShopWidgets::At({0.5f, 1.0f}, {0.0f, -110.0f}, {840.0f, 100.0f}), Tr(TextKey::NewTrackTitle), 72.0f);
  eng::GameObject& disc = ui.Panel(card, "Disc", ShopWidgets::Centre({0.0f, 170.0f}, {260.0f, 260.0f}), art.Sprite("ui/circle.png"), kAccent);
  ui.Icon(disc, "Note", ShopWidgets::Centre({0, 0}, {150.0f, 150.0f}), "music_note");
  NewMusicPanel& offer = panel.AddComponent<NewMusicPanel>();
  offer.trackName = ui.Label(card, "Track Name", ShopWidgets::Centre({0.0f, -20.0f}, {840.0f, 90.0f}), "", 62.0f);
  ui.Label(card, "Sub", ShopWidgets::Centre({0.0f, -110.0f}, {840.0f, 70.0f}), Tr(TextKey::NewTrackBody), 38.0f, kMutedInk).wrap = true;
  offer.unlockButton = ui.PillButton(card, "Unlock", ShopWidgets::Centre({0.0f, -255.0f}, {640.0f, 150.0f}), Tr(TextKey::NewTrackAction),
                                     "video", kAccent, kWhite, 50.0f);
  offer.cancelButton = ui.PillButton(card, "Cancel", ShopWidgets::Centre({0.0f, -415.0f}, {640.0f, kTouch}), Tr(TextKey::NotNow), "",
                                     kSoft, kInk, 46.0f);
  for (size_t p = 0; p < GameManager::unlockMusicLevels.size(); ++p) offer.trackNames.push_back(art.trackNames[p + 1]);
  if (eng::GameObject* managers = def.gameManager) offer.musicManager = managers->GetComponent<MusicManager>();
  offer.musicSidebar = out.musicSidebar;
  // Declining closes the offer; the panel's own listener returns the music to the track in use.
  offer.cancelButton->AddListener([panelRef = eng::ObjectRef(panel)] {
    if (eng::GameObject* p = panelRef.get()) p->SetActive(false);
  });
  out.musicOffer = offer;
  panel.SetActive(false);
}

void BuildThemesOffer(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out) {
  const ShopArt& art = ui.art();
  eng::GameObject& panel = ui.Node(*def.canvas, "New Themes Panel", ShopWidgets::Fill());
  NewThemesPanel& offer = panel.AddComponent<NewThemesPanel>();
  // The offered background over the whole screen, as the game would look in it.
  offer.background = ui.PanelImage(panel, "Background", ShopWidgets::Fill(), nullptr, kWhite);
  eng::GameObject& card = ui.Panel(panel, "Card", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 60.0f}, {960.0f, 900.0f}},
                                   art.Sprite("shop/dialog.png", {960.0f, 900.0f}), {kPaper.r, kPaper.g, kPaper.b, 0.96f});
  ui.Label(card, "Title", ShopWidgets::At({0.5f, 1.0f}, {140.0f, -100.0f}, {560.0f, 100.0f}), Tr(TextKey::NewThemeTitle), 68.0f);
  ui.Label(card, "Sub", ShopWidgets::At({0.5f, 1.0f}, {140.0f, -205.0f}, {560.0f, 110.0f}), Tr(TextKey::NewThemeBody),
           38.0f, kMutedInk).wrap = true;
  eng::GameObject& thumbFrame = ui.Panel(card, "Thumbnail Frame", {{0.0f, 1.0f}, {0.0f, 1.0f}, {60.0f, -45.0f}, {270.0f, 470.0f}},
                                         art.Sprite("ui/card.png"), kMutedInk);
  eng::Image& thumb = ui.PanelImage(thumbFrame, "Thumbnail", ShopWidgets::Fill({16.0f, 16.0f}), nullptr);
  thumb.preserveAspect = true;
  offer.newThemesThumbnail = thumb;
  offer.unlockButton = ui.PillButton(card, "Unlock", ShopWidgets::At({0.5f, 0.0f}, {0.0f, 265.0f}, {760.0f, 150.0f}), Tr(TextKey::NewThemeAction),
                                     "video", kAccent, kWhite, 50.0f);
  out.themesOfferClose = ui.PillButton(card, "Close", ShopWidgets::At({0.5f, 0.0f}, {0.0f, 105.0f}, {760.0f, kTouch}), Tr(TextKey::NotNow), "",
                                       kSoft, kInk, 46.0f);
  for (size_t p = 0; p < GameManager::unlockThemesLevels.size(); ++p) {
    offer.themesThumbnails.push_back(art.Sprite(ShopArt::ThumbPath(static_cast<int>(p) + 1), {180.0f, 320.0f}));
    offer.backgrounds.push_back(art.Sprite(ShopArt::ThemePath(static_cast<int>(p) + 1), {1080.0f, 1920.0f}));
  }
  offer.shopManager = out.shopManager;
  out.themesOfferClose->AddListener([panelRef = eng::ObjectRef(panel)] {
    if (eng::GameObject* p = panelRef.get()) p->SetActive(false);
  });
  out.themesOffer = offer;
  panel.SetActive(false);
}

void BuildBackground(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out) {
  eng::World& world = ui.world();
  eng::GameObject& canvasObject = world.CreateObject("Background Canvas", def.canvas->parent());
  auto& canvas = canvasObject.AddComponent<eng::Canvas>();
  canvas.behindWorld = true;
  canvas.sortingOrder = def.backgroundSortingOrder;
  if (const auto* screen = def.canvas->GetComponent<eng::Canvas>()) canvas.referenceSize = screen->referenceSize;
  out.backgroundCanvas = canvasObject;
  // Untinted: the theme's picture as it was painted (white, too, when a picture is missing).
  eng::Image& background = ui.PanelImage(canvasObject, "Background", ShopWidgets::Fill(), nullptr, kWhite);
  background.raycastTarget = false;
  out.background = background;
  ThemesManager& themes = def.gameManager->AddComponent<ThemesManager>();
  themes.background = background;
  for (int i = 0; i < ShopArt::THEME_COUNT; ++i) themes.backgrounds.push_back(ui.art().Sprite(ShopArt::ThemePath(i), {1080.0f, 1920.0f}));
  out.themesManager = themes;
}

}  // namespace

void ShowShopPage(const ShopUi& ui, bool music) {
  if (eng::GameObject* page = ui.tracksPage.get()) page->SetActive(music);
  if (eng::GameObject* page = ui.themesPage.get()) page->SetActive(!music);
  auto look = [](const eng::Ref<eng::Button>& tab, bool chosen) {
    eng::Button* b = tab.get();
    if (!b) return;
    if (auto* image = b->gameObject().GetComponent<eng::Image>()) image->color = chosen ? kAccent : kSoft;
    const glm::vec4 ink = chosen ? kWhite : kInk;
    eng::GameObject* label = b->gameObject().FindChild("Label");
    if (eng::Text* text = label ? label->GetComponent<eng::Text>() : nullptr) text->color = ink;
    eng::GameObject* icon = b->gameObject().FindChild("Icon");
    if (eng::Image* glyph = icon ? icon->GetComponent<eng::Image>() : nullptr) glyph->color = ink;
  };
  look(ui.tracksTab, music);
  look(ui.themesTab, !music);
}

ShopUi BuildShopUi(eng::World& world, const ShopUiDef& def) {
  ShopArt art(def.contentDir);
  ShopWidgets ui(world, art);
  ShopUi out;
  // Sibling order is drawing order: the sidebar, then the dialog over it, then the offers.
  BuildBackground(ui, def, out);
  BuildSidebar(ui, def, out);
  BuildDialog(ui, def, out);
  JoinSidebarToShop(out);
  BuildMusicOffer(ui, def, out);
  BuildThemesOffer(ui, def, out);
  return out;
}
