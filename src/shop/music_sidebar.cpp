/*
 * Shows the track in use with its unlocked neighbours and lets the player step between them.
 * UpdateUnlockedTrack reads the store into a list of unlocked track indices plus a position in
 * that list; the labels and Step work from those two. Step hands the chosen track to the shop,
 * which calls back to rebuild the list, so the store remains the source of truth.
 * BuildMusicSidebar creates the strip and its buttons but leaves shopManager to be set later.
 */
#include "shop/music_sidebar.h"

#include <algorithm>
#include <string>

#include "common/ui_kit.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "locale/language.h"
#include "settings/save_load_manager.h"
#include "shop/shop_art.h"
#include "shop/shop_manager.h"
#include "shop/shop_store.h"
#include "shop/shop_ui.h"
#include "shop/shop_widgets.h"
#include "shop/track.h"

namespace {
void SetText(const eng::Ref<eng::Text>& label, const std::string& text) {
  if (eng::Text* t = label.get()) t->text = text;
}
}  // namespace

void MusicSidebar::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(shopManager);
  visitor.Visit(musicSpectrum);
  visitor.Visit(currentTrackText);
  visitor.Visit(prevTrackText);
  visitor.Visit(nextTrackText);
}

void MusicSidebar::Start() {
  UpdateUnlockedTrack();
  UpdateSpectrumActive();
}

void MusicSidebar::UpdateUnlockedTrack() {
  _unlockedTrackIndexList.clear();
  ShopManager* shop = shopManager.get();
  const int count = shop ? shop->TrackCount() : 0;
  // The track count is passed along so that the stored index can be checked against it; without a
  // shop the count is 0 and the list stays empty.
  _currentTrackIndex = ShopStore::LoadCurrentTrackIndex(count);
  for (int i = 0; i < count; ++i) {
    if (ShopStore::LoadTrackStatus(i) > static_cast<int>(ItemStatus::Locked)) {
      _unlockedTrackIndexList.push_back(i);
      // Turns a track index into a list position: with tracks 0 and 2 unlocked and track 2 in use,
      // the list is {0, 2} and the position 1. If the current track is not unlocked, the old
      // position stays.
      if (i == _currentTrackIndex)
        _currentUnlockedTrackIndex = static_cast<int>(_unlockedTrackIndexList.size()) - 1;
    }
  }
  UpdateTrackText();
}

int MusicSidebar::CurrentPosition() const {
  const int n = static_cast<int>(_unlockedTrackIndexList.size());
  // The inner max keeps the upper bound from falling to -1 on an empty list, since std::clamp
  // needs low <= high. The 0 returned then is no valid index, so callers check the list size
  // first.
  return std::clamp(_currentUnlockedTrackIndex, 0, std::max(n - 1, 0));
}

void MusicSidebar::UpdateTrackText() {
  ShopManager* shop = shopManager.get();
  auto nameOf = [shop](int index) {
    // A missing shop or card gives an empty name.
    const Track* card = shop ? shop->TrackAt(index) : nullptr;
    return card ? card->trackName : std::string();
  };
  SetText(currentTrackText, nameOf(_currentTrackIndex));
  const int n = static_cast<int>(_unlockedTrackIndexList.size());
  if (n < 2) {
    SetText(prevTrackText, Tr(TextKey::NoTrack));
    SetText(nextTrackText, Tr(TextKey::NoTrack));
    return;
  }
  // With list {0, 2, 5} and position 0, next is position 1 (track 2) and prev wraps to position 2
  // (track 5). With exactly two unlocked tracks both labels name the same one.
  const int c = CurrentPosition();
  const int next = c == n - 1 ? 0 : c + 1;
  const int prev = c == 0 ? n - 1 : c - 1;
  SetText(prevTrackText, nameOf(_unlockedTrackIndexList[static_cast<size_t>(prev)]));
  SetText(nextTrackText, nameOf(_unlockedTrackIndexList[static_cast<size_t>(next)]));
}

void MusicSidebar::NextTrack() {
  Step(+1);
}

void MusicSidebar::PrevTrack() {
  Step(-1);
}

void MusicSidebar::Step(int direction) {
  const int n = static_cast<int>(_unlockedTrackIndexList.size());
  // One unlocked track has no neighbour; none at all happens only with a damaged store.
  if (n < 2) return;
  // Wraps at either end: with three tracks, 2 + 1 becomes 0 and 0 - 1 becomes 2. This suits steps
  // of one; a longer step would land on the end entry, not count on past it.
  int p = CurrentPosition() + direction;
  if (p >= n) p = 0;
  if (p < 0) p = n - 1;
  _currentTrackIndex = _unlockedTrackIndexList[static_cast<size_t>(p)];
  _currentUnlockedTrackIndex = p;
  // The shop plays and records the track, moves the cards and calls back UpdateUnlockedTrack.
  if (ShopManager* shop = shopManager.get()) shop->SelectTrack(_currentTrackIndex);
  // Repeats the label update so the names also follow the step when no shop is set to call back.
  UpdateTrackText();
}

// Reads the saved music setting, not the player's state, so call it after a change of that setting
// has been saved.
void MusicSidebar::UpdateSpectrumActive() {
  if (eng::GameObject* spectrum = musicSpectrum.get())
    spectrum->SetActive(SaveLoadManager::LoadMusicEnable());
}

namespace {
constexpr float kSidebarBottom = 70.0f;            // clear of the home indicator and rounded corners
constexpr glm::vec2 kSidebarSize{820.0f, 230.0f};  // from the left, leaving the shop button its place
}  // namespace

void BuildMusicSidebar(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out) {
  const ShopArt& art = ui.art();
  // The strip and the shop button share one row at the bottom, so the paper keeps the height.
  eng::GameObject& strip = ui.Panel(
      *def.canvas, "Music Sidebar", {{0.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, kSidebarBottom}, kSidebarSize},
      art.Sprite("shop/strip.png", kSidebarSize), {ui::kPaper.r, ui::kPaper.g, ui::kPaper.b, 0.94f});
  out.sidebarObject = strip;
  MusicSidebar& sidebar = strip.AddComponent<MusicSidebar>();
  out.musicSidebar = sidebar;

  out.prevButton = ui::RoundButton(strip, "Prev", art, "chevron_left", {0.0f, 0.5f}, {90.0f, 0.0f}, 140.0f,
                                   ui::kAccent, ui::kWhite);
  out.nextButton = ui::RoundButton(strip, "Next", art, "chevron_right", {1.0f, 0.5f}, {-90.0f, 0.0f}, 140.0f,
                                   ui::kAccent, ui::kWhite);
  sidebar.musicSpectrum = ui.Spectrum(
      strip, "Spectrum", ShopWidgets::At({0.5f, 0.5f}, {-240.0f, 40.0f}, {54.0f, 52.0f}), ui::kAccent);
  sidebar.currentTrackText =
      ui.Label(strip, "Current", ShopWidgets::At({0.5f, 0.5f}, {30.0f, 40.0f}, {440.0f, 76.0f}), "", 50.0f);
  // At least 12 px high on a screen 360 px wide (a third of the canvas).
  sidebar.prevTrackText =
      ui.Label(strip, "Previous", ShopWidgets::At({0.5f, 0.5f}, {-135.0f, -52.0f}, {260.0f, 56.0f}), "",
               38.0f, ui::kSoftInk, eng::TextAlign::Left);
  sidebar.nextTrackText =
      ui.Label(strip, "Next Name", ShopWidgets::At({0.5f, 0.5f}, {135.0f, -52.0f}, {260.0f, 56.0f}), "",
               38.0f, ui::kSoftInk, eng::TextAlign::Right);
  // The listeners hold a reference that is checked on each press, so a press after the sidebar is
  // gone does nothing.
  eng::Ref<MusicSidebar> sidebarRef(sidebar);
  out.prevButton->AddListener([sidebarRef] {
    if (MusicSidebar* s = sidebarRef.get()) s->PrevTrack();
  });
  out.nextButton->AddListener([sidebarRef] {
    if (MusicSidebar* s = sidebarRef.get()) s->NextTrack();
  });

  // The button's height is 70 + 230 * 0.5 = 185, the middle of the strip, so changing the strip's
  // size or bottom moves both together.
  out.shopButton =
      ui::RoundButton(*def.canvas, "Shop Button", art, "shop", {1.0f, 0.0f},
                      {-110.0f, kSidebarBottom + kSidebarSize.y * 0.5f}, 160.0f, ui::kAccent, ui::kWhite);
}
