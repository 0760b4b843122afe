// What GameManager shows on the screen around the levels: the no-internet popup while the host
// is offline (until the player closes it), the offer of the content a level just left reveals, and the rating
// popup.
#include "engine/game_object.h"
#include "host/reachability.h"
#include "level/game_manager.h"
#include "shop/new_music_panel.h"
#include "shop/new_themes_panel.h"
#include "shop/offer_levels.h"

void GameManager::UpdateNoInternetPopup() {
  if (eng::GameObject* popup = popupNoInternet.get()) {
    const bool reachable = host::CurrentReachability().IsInternetReachable();
    if (reachable) {
      // Back online: the next loss shows the popup again, whether or not this one was closed.
      _noInternetClosed = false;
      if (popup->activeSelf()) popup->SetActive(false);
    } else if (!popup->activeSelf() && !_noInternetClosed) {
      popup->SetActive(true);
    }
  }
}

void GameManager::CloseNoInternetPopup() {
  _noInternetClosed = true;
  if (eng::GameObject* popup = popupNoInternet.get()) popup->SetActive(false);
}

void GameManager::OpenOffersFor(int levelLeft) {
  // A scene without the offers (a test of the level flow alone) skips them.
  if (OfferPosition(unlockThemesLevels, levelLeft) >= 0) {
    if (NewThemesPanel* offer = newThemesPanel.get()) {
      offer->UpdateNewThemes();
      offer->gameObject().SetActive(true);
    }
  }
  if (OfferPosition(unlockMusicLevels, levelLeft) >= 0) {
    if (NewMusicPanel* offer = newMusicPanel.get()) {
      offer->UpdateNewMusic();
      offer->gameObject().SetActive(true);
    }
  }
}

void GameManager::OpenRatingPopupOn(int levelArrived) {
  if (levelArrived != RATE_LEVEL) return;
  if (eng::GameObject* popup = popupRate.get()) popup->SetActive(true);
}
