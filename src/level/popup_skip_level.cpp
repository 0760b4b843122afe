#include "level/popup_skip_level.h"

#include "engine/game_object.h"
#include "level/game_manager.h"

void PopupSkipLevel::ShowRewardAds() { SkipLevel(0); }

void PopupSkipLevel::SkipLevel(int) {
  if (GameManager* manager = gameManager.get()) manager->NextLevel();
  gameObject().SetActive(false);
}

void PopupSkipLevel::Close() { gameObject().SetActive(false); }
