/*
 * Carries a choice made in the shop to everything that shows or plays it. Selecting or previewing
 * first checks the index, then walks the whole card list, so the chosen card and the others change
 * in one call. The music player, sidebar and background are told through references that may be
 * empty; an empty one is skipped and the rest still follows.
 */
#include "shop/shop_manager.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "settings/music_manager.h"
#include "shop/music_sidebar.h"
#include "shop/themes.h"
#include "shop/themes_manager.h"
#include "shop/track.h"

void ShopManager::VisitRefs(eng::RefVisitor& visitor) {
  for (auto& ref : trackList) visitor.Visit(ref);
  for (auto& ref : themesList) visitor.Visit(ref);
  visitor.Visit(musicSidebar);
  visitor.Visit(gameManager);
}

// Looked up anew on each call; null when the object or its component is missing, so callers check.
MusicManager* ShopManager::Music() const {
  eng::GameObject* managers = gameManager.get();
  return managers ? managers->GetComponent<MusicManager>() : nullptr;
}

ThemesManager* ShopManager::Background() const {
  eng::GameObject* managers = gameManager.get();
  return managers ? managers->GetComponent<ThemesManager>() : nullptr;
}

Track* ShopManager::TrackAt(int index) const {
  return index >= 0 && index < TrackCount() ? trackList[static_cast<size_t>(index)].get() : nullptr;
}

// The last argument ends the warning, as in "no track card 12 to preview".
bool ShopManager::ValidTrack(int index, const char* what) const {
  if (index >= 0 && index < TrackCount()) return true;
  eng::LogWarning(std::string("shop: no track card ") + std::to_string(index) + " to " + what);
  return false;
}

void ShopManager::OnEnable() {
  for (const auto& ref : trackList) {
    if (Track* card = ref.get()) {
      // Loading comes first so that the redraw shows the status just read.
      card->LoadStatus();
      card->UpdateStatus();
    }
  }
}

void ShopManager::SelectTrack(int index) {
  if (!ValidTrack(index, "select")) return;
  // The statuses and the index change together, or not at all.
  eng::PreferencesBatch batch;
  if (MusicManager* music = Music()) music->PlayMusic(index);
  for (int i = 0; i < TrackCount(); ++i) {
    Track* card = trackList[static_cast<size_t>(i)].get();
    if (!card) continue;
    if (i == index) {
      card->Select();
    } else {
      card->UnSelect();
      card->StopPreviewTrack();
    }
  }
  // The sidebar is updated last, after the cards have taken their new statuses.
  if (MusicSidebar* sidebar = musicSidebar.get()) sidebar->UpdateUnlockedTrack();
}

// Moving from a preview of track 3 to track 5 needs no stop in between: the loop ends card 3's
// preview and starts card 5's, and the flag stays true.
void ShopManager::PreviewTrack(int index) {
  if (!ValidTrack(index, "preview")) return;
  _isPreviewingTrack = true;
  if (MusicManager* music = Music()) music->PlayPreviewMusic(index);
  for (int i = 0; i < TrackCount(); ++i) {
    Track* card = trackList[static_cast<size_t>(i)].get();
    if (!card) continue;
    if (i == index) {
      card->PreviewTrack();
    } else {
      card->StopPreviewTrack();
    }
  }
}

void ShopManager::StopPreviewTrack() {
  // Without a running preview the music player is left alone, so the track in use does not start
  // over.
  if (!_isPreviewingTrack) return;
  _isPreviewingTrack = false;
  if (MusicManager* music = Music()) music->StopPreviewMusic();
  for (const auto& ref : trackList) {
    if (Track* card = ref.get()) card->StopPreviewTrack();
  }
}

void ShopManager::SelectTheme(int index) {
  const int count = static_cast<int>(themesList.size());
  if (index < 0 || index >= count) {
    eng::LogWarning("shop: no theme card " + std::to_string(index) + " to select");
    return;
  }
  // Opened after the index check and held to the end, so it also covers ChangeThemes.
  eng::PreferencesBatch batch;
  for (int i = 0; i < count; ++i) {
    Themes* card = themesList[static_cast<size_t>(i)].get();
    if (!card) continue;
    if (i == index) {
      card->Select();
    } else {
      card->UnSelect();
    }
  }
  if (ThemesManager* background = Background()) background->ChangeThemes(index);
}
