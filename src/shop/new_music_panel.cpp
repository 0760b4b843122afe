/*
 * Prepares a music offer from the level just left, previews the track, and either plays it for
 * good or goes back when declined. UpdateNewMusic sets the table position that the later steps
 * read, so it has to run before the offer is taken. Status changes go through the store and the
 * sidebar is then told to reread it. BuildNewMusicPanel assembles the dialog and needs the music
 * sidebar to have been built already.
 */
#include "shop/new_music_panel.h"

#include <string>

#include "common/ui_kit.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "level/game_manager.h"
#include "locale/language.h"
#include "settings/item_status.h"
#include "settings/music_manager.h"
#include "settings/save_load_manager.h"
#include "shop/music_sidebar.h"
#include "shop/offer_levels.h"
#include "shop/shop_art.h"
#include "shop/shop_ui.h"
#include "shop/shop_widgets.h"

void NewMusicPanel::VisitRefs(eng::RefVisitor& visitor) {
  // The base panel's references must be visited too, as this override replaces its version.
  OfferPanel::VisitRefs(visitor);
  visitor.Visit(trackName);
  visitor.Visit(cancelButton);
  visitor.Visit(musicManager);
  visitor.Visit(musicSidebar);
}

void NewMusicPanel::Start() {
  UpdateNewMusic();
  BindUnlock();
  eng::Ref<NewMusicPanel> self(this);
  if (eng::Button* decline = cancelButton.get()) {
    decline->AddListener([self] {
      // A vanished panel and a missing music manager both end up as null here, so one test covers
      // both.
      NewMusicPanel* panel = self.get();
      if (MusicManager* music = panel ? panel->musicManager.get() : nullptr) music->StopPreviewMusic();
    });
  }
}

void NewMusicPanel::UpdateNewMusic() {
  // If the saved level is 6, level 5 was just left; were 5 at table position 1, the offer would be
  // track 2.
  const int left = SaveLoadManager::LoadCurrentLevel() - 1;
  const int p = OfferPosition(GameManager::unlockMusicLevels, left);
  if (p < 0) return;
  // Must be set before UnlockTrack, which works out the track to save from it.
  _newTrackIndex = p;
  UnlockTrack();
  if (MusicManager* music = musicManager.get()) music->PlayPreviewMusic(_newTrackIndex + 1);
  if (eng::Text* label = trackName.get()) {
    // Names are indexed by table position, not by track number. When one is missing the label
    // keeps its former text, while the status and preview above have already been handled.
    if (_newTrackIndex < static_cast<int>(trackNames.size())) {
      label->text = trackNames[static_cast<size_t>(_newTrackIndex)];
    } else {
      eng::LogWarning("offer: no name for new track " + std::to_string(_newTrackIndex + 1));
    }
  }
}

void NewMusicPanel::UnlockTrack() {
  // Locked reveals the track without making it playable: the sidebar lists only statuses above
  // Locked, so the offered track does not become a step target.
  SaveLoadManager::SaveTrackStatus(_newTrackIndex + 1, static_cast<int>(ItemStatus::Locked));
  if (MusicSidebar* sidebar = musicSidebar.get()) sidebar->UpdateUnlockedTrack();
}

void NewMusicPanel::ShowAdsReward() {
  SelectTrack(1);
}

void NewMusicPanel::SelectTrack(int) {
  eng::LogError("rewarded");
  // Playing comes before the refresh because the sidebar rebuilds its list and current track from
  // the store.
  if (MusicManager* music = musicManager.get()) music->PlayMusic(_newTrackIndex + 1);
  if (MusicSidebar* sidebar = musicSidebar.get()) sidebar->UpdateUnlockedTrack();
  gameObject().SetActive(false);
}

void BuildNewMusicPanel(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out) {
  const ShopArt& art = ui.art();
  eng::GameObject& panel = ui.Node(*def.canvas, "New Music Panel", ShopWidgets::Fill());
  ui.Panel(panel, "Dim", ShopWidgets::Fill(), nullptr, ui::kBackdrop);
  eng::GameObject& card = ui.Panel(panel, "Card", ShopWidgets::Centre({0, 0}, {920.0f, 1100.0f}),
                                   art.Sprite("shop/dialog.png", {920.0f, 1100.0f}), ui::kPaper);
  ui.Label(card, "Title", ShopWidgets::At({0.5f, 1.0f}, {0.0f, -110.0f}, {840.0f, 100.0f}),
           Tr(TextKey::NewTrackTitle), 72.0f);
  eng::GameObject& disc = ui.Panel(card, "Disc", ShopWidgets::Centre({0.0f, 195.0f}, {260.0f, 260.0f}),
                                   art.Sprite("ui/circle.png"), ui::kAccent);
  ui.Icon(disc, "Note", ShopWidgets::Centre({0, 0}, {150.0f, 150.0f}), "music_note");
  NewMusicPanel& offer = panel.AddComponent<NewMusicPanel>();
  offer.trackName =
      ui.Label(card, "Track Name", ShopWidgets::Centre({0.0f, 5.0f}, {840.0f, 90.0f}), "", 62.0f);
  ui.Label(card, "Sub", ShopWidgets::Centre({0.0f, -85.0f}, {840.0f, 70.0f}), Tr(TextKey::NewTrackBody),
           38.0f, ui::kSoftInk)
      .wrap = true;
  offer.unlockButton = ui::PillButton(card, "Unlock", art, "lock", Tr(TextKey::NewTrackAction), {0.5f, 0.5f},
                                      {0.0f, -230.0f}, {640.0f, 150.0f}, ui::kAccent, ui::kWhite, 50.0f);
  offer.cancelButton =
      ui::PillButton(card, "Cancel", art, "", Tr(TextKey::NotNow), {0.5f, 0.5f}, {0.0f, -390.0f},
                     {640.0f, ui::kTouchTarget}, ui::kSoft, ui::kInk, 46.0f);
  // Shifts by one, since track 0 is the default and is not offered: position 0 takes
  // art.trackNames[1]. The art therefore needs at least one more name than the table has levels.
  for (size_t p = 0; p < GameManager::unlockMusicLevels.size(); ++p)
    offer.trackNames.push_back(art.trackNames[p + 1]);
  if (eng::GameObject* managers = def.gameManager)
    offer.musicManager = managers->GetComponent<MusicManager>();
  // Copied once, so the sidebar has to be in out before this function runs.
  offer.musicSidebar = out.musicSidebar;
  // Declining closes the offer; the panel's own listener returns the music to the track in use.
  offer.cancelButton->AddListener([panelRef = eng::ObjectRef(panel)] {
    if (eng::GameObject* p = panelRef.get()) p->SetActive(false);
  });
  out.musicOffer = offer;
  // Hidden last, once the widgets and listeners are in place; whoever makes the offer activates
  // it.
  panel.SetActive(false);
}
