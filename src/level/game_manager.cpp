// GameManager's start and frame step; the level progression is in level_progression.cpp, the
// end-of-level sequence in end_sequence.cpp and what the screen shows between levels in
// screen_reactions.cpp.
#include "level/game_manager.h"

#include <string>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/world.h"
#include "settings/haptic_manager.h"
#include "settings/save_load_manager.h"
#include "settings/sound_manager.h"

void GameManager::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(_lv);
  visitor.Visit(_img);
  visitor.Visit(_imgClone);
  visitor.Visit(_gameController);
  visitor.Visit(_lvTrans);
  visitor.Visit(_imgCloneTrans);
  visitor.Visit(levelLabel);
  visitor.Visit(confetti);
  visitor.Visit(blockPanel);
  visitor.Visit(popupRate);
  visitor.Visit(popupNoInternet);
  visitor.Visit(grayShadow);
  visitor.Visit(progressBarManager);
  visitor.Visit(newThemesPanel);
  visitor.Visit(newMusicPanel);
  visitor.Visit(_hapticManager);
  visitor.Visit(_soundManager);
}

void GameManager::Start() {
  _hasUnlockContentLevel = true;
  _currentLevel = SaveLoadManager::LoadCurrentLevel();
  if (_currentLevel < 1) {
    // A damaged store: numbers below 1 name no level.
    eng::LogWarning("saved level " + std::to_string(_currentLevel) +
                    " is not a level number; starting on level 1");
    _currentLevel = 1;
  }
  _hapticManager = gameObject().GetComponent<HapticManager>();
  _soundManager = gameObject().GetComponent<SoundManager>();
  if (LevelReady(_currentLevel)) {
    SpawnLevel(_currentLevel);
  } else {
    _waitingForLevel = true;
    StartRoutine(BuildWhenReady(_currentLevel, false), "GameManager::BuildWhenReady");
  }
}

void GameManager::Update() {
  TakeWin();
  if (world().input().GetKeyDown(eng::Key::Space)) NextLevel();
  UpdateNoInternetPopup();
}
