#include "shop/new_music_panel.h"

#include <string>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/text.h"
#include "settings/item_status.h"
#include "settings/music_manager.h"
#include "settings/save_load_manager.h"
#include "shop/music_sidebar.h"
#include "shop/offer_levels.h"
#include "shop/shop_rewards.h"
#include "level/game_manager.h"

void NewMusicPanel::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(trackName);
  visitor.Visit(unlockButton);
  visitor.Visit(cancelButton);
  visitor.Visit(musicManager);
  visitor.Visit(musicSidebar);
}

void NewMusicPanel::Start() {
  UpdateNewMusic();
  eng::Ref<NewMusicPanel> self(this);
  if (eng::Button* take = unlockButton.get()) {
    take->AddListener([self] {
      if (NewMusicPanel* panel = self.get()) panel->ShowAdsReward();
    });
  }
  if (eng::Button* decline = cancelButton.get()) {
    decline->AddListener([self] {
      NewMusicPanel* panel = self.get();
      if (MusicManager* music = panel ? panel->musicManager.get() : nullptr) music->StopPreviewMusic();
    });
  }
}

void NewMusicPanel::UpdateNewMusic() {
  const int left = SaveLoadManager::LoadCurrentLevel() - 1;
  const int p = OfferPosition(GameManager::unlockMusicLevels, left);
  if (p < 0) return;
  _newTrackIndex = p;
  UnlockTrack();
  if (MusicManager* music = musicManager.get()) music->PlayPreviewMusic(_newTrackIndex + 1);
  if (eng::Text* label = trackName.get()) {
    if (_newTrackIndex < static_cast<int>(trackNames.size())) {
      label->text = trackNames[static_cast<size_t>(_newTrackIndex)];
    } else {
      eng::LogWarning("offer: no name for new track " + std::to_string(_newTrackIndex + 1));
    }
  }
}

void NewMusicPanel::UnlockTrack() {
  SaveLoadManager::SaveTrackStatus(_newTrackIndex + 1, static_cast<int>(ItemStatus::Locked));
  if (MusicSidebar* sidebar = musicSidebar.get()) sidebar->UpdateUnlockedTrack();
}

void NewMusicPanel::ShowAdsReward() {
  ShopRewards::Request(UNLOCK_PLACEMENT, [self = eng::Ref<NewMusicPanel>(this)](int amount) {
    if (NewMusicPanel* panel = self.get()) panel->SelectTrack(amount);
  });
}

void NewMusicPanel::SelectTrack(int) {
  eng::LogError("rewarded");
  if (MusicManager* music = musicManager.get()) music->PlayMusic(_newTrackIndex + 1);
  if (MusicSidebar* sidebar = musicSidebar.get()) sidebar->UpdateUnlockedTrack();
  gameObject().SetActive(false);
}
