#include "shop/music_sidebar.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/text.h"
#include "settings/save_load_manager.h"
#include "shop/shop_manager.h"
#include "shop/shop_store.h"
#include "shop/track.h"
#include "locale/language.h"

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
  _currentTrackIndex = ShopStore::LoadCurrentTrackIndex(count);
  for (int i = 0; i < count; ++i) {
    if (ShopStore::LoadTrackStatus(i) > static_cast<int>(ItemStatus::Locked)) {
      _unlockedTrackIndexList.push_back(i);
      if (i == _currentTrackIndex) _currentUnlockedTrackIndex = static_cast<int>(_unlockedTrackIndexList.size()) - 1;
    }
  }
  UpdateTrackText();
}

int MusicSidebar::CurrentPosition() const {
  const int n = static_cast<int>(_unlockedTrackIndexList.size());
  return std::clamp(_currentUnlockedTrackIndex, 0, std::max(n - 1, 0));
}

void MusicSidebar::UpdateTrackText() {
  ShopManager* shop = shopManager.get();
  auto nameOf = [shop](int index) {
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
  const int c = CurrentPosition();
  const int next = c == n - 1 ? 0 : c + 1;
  const int prev = c == 0 ? n - 1 : c - 1;
  SetText(prevTrackText, nameOf(_unlockedTrackIndexList[static_cast<size_t>(prev)]));
  SetText(nextTrackText, nameOf(_unlockedTrackIndexList[static_cast<size_t>(next)]));
}

void MusicSidebar::NextTrack() { Step(+1); }

void MusicSidebar::PrevTrack() { Step(-1); }

void MusicSidebar::Step(int direction) {
  const int n = static_cast<int>(_unlockedTrackIndexList.size());
  // One unlocked track has no neighbour; none at all happens only with a damaged store.
  if (n < 2) return;
  int p = CurrentPosition() + direction;
  if (p >= n) p = 0;
  if (p < 0) p = n - 1;
  _currentTrackIndex = _unlockedTrackIndexList[static_cast<size_t>(p)];
  _currentUnlockedTrackIndex = p;
  // The shop plays and records the track, moves the cards and calls back UpdateUnlockedTrack.
  if (ShopManager* shop = shopManager.get()) shop->SelectTrack(_currentTrackIndex);
  UpdateTrackText();
}

void MusicSidebar::UpdateSpectrumActive() {
  if (eng::GameObject* spectrum = musicSpectrum.get()) spectrum->SetActive(SaveLoadManager::LoadMusicEnable());
}
