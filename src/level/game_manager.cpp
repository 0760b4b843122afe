#include "level/game_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/particle_burst.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "fold/game_controller.h"
#include "host/reachability.h"
#include "level/level_framing.h"
#include "level/progress_bar_manager.h"
#include "settings/haptic_manager.h"
#include "settings/save_load_manager.h"
#include "settings/sound_manager.h"
#include "shop/new_music_panel.h"
#include "shop/new_themes_panel.h"
#include "shop/offer_levels.h"
#include "locale/language.h"

namespace {
std::string TemplatePath(int n) { return GameManager::LEVEL_RESOURCE_PREFIX + std::to_string(n); }
}  // namespace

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
    eng::LogWarning("saved level " + std::to_string(_currentLevel) + " is not a level number; starting on level 1");
    _currentLevel = 1;
  }
  _hapticManager = gameObject().GetComponent<HapticManager>();
  _soundManager = gameObject().GetComponent<SoundManager>();
  SpawnLevel(_currentLevel);
}

void GameManager::Update() {
  GameController* controller = _gameController.get();
  if (controller && controller->IsPassed() && _coroutineAllow) {
    _coroutineAllow = false;
    if (eng::GameObject* panel = blockPanel.get()) panel->SetActive(true);
    if (HapticManager* haptics = _hapticManager.get()) haptics->HapticSuccess();
    if (SoundManager* sounds = _soundManager.get()) sounds->PlaySound("success");
    NextLevelAnim1();
    // Calmer motion: no confetti (the sequence's timing is the same).
    if (eng::ParticleBurst* burst = confetti.get(); burst && !eng::ReduceMotion()) burst->Play();
  }
  if (world().input().GetKeyDown(eng::Key::Space)) NextLevel();
  if (eng::GameObject* popup = popupNoInternet.get()) {
    const bool reachable = host::CurrentReachability().IsInternetReachable();
    if (!reachable && !popup->activeSelf()) {
      popup->SetActive(true);
    } else if (reachable && popup->activeSelf()) {
      popup->SetActive(false);
    }
  }
}

int GameManager::FoldBackStart(int index, int lastTemplate) {
  const int64_t above = static_cast<int64_t>(index) - lastTemplate;
  // Near the end each number is asked for as the rule says, so a host that has not every file
  // at hand yet (lastTemplate too low) still finds the ones it has.
  if (lastTemplate <= 0 || above <= static_cast<int64_t>(LEVEL_FOLD_BACK) * MAX_FOLD_LOOKUPS) return index;
  const int64_t steps = (above + LEVEL_FOLD_BACK - 1) / LEVEL_FOLD_BACK;
  return static_cast<int>(static_cast<int64_t>(index) - steps * LEVEL_FOLD_BACK);
}

int GameManager::FindTemplate(int index) {
  int lookups = 0;
  for (int n = FoldBackStart(index, lastTemplate); n >= 1; n -= LEVEL_FOLD_BACK) {
    if (world().LoadResource(TemplatePath(n))) return n;
    if (lastTemplate <= 0 && ++lookups >= MAX_FOLD_LOOKUPS) break;
  }
  return 0;
}

void GameManager::SpawnLevel(int index) {
  if (index > LAST_UNLOCK_LEVEL) {
    if (ProgressBarManager* bar = progressBarManager.get()) bar->gameObject().SetActive(false);
    _hasUnlockContentLevel = false;
  }
  if (eng::Text* label = levelLabel.get()) label->text = TrName(TextKey::LevelLabel, std::to_string(index));

  int n = FindTemplate(index);
  if (n == 0) {
    eng::LogError("no level template for level " + std::to_string(index) + " (nor any number it folds back to by " +
                  std::to_string(LEVEL_FOLD_BACK) + "); level 1 stands in");
    n = world().LoadResource(TemplatePath(1)) ? 1 : 0;
  }
  _templateNumber = n;
  eng::GameObject* levelTemplate = n ? world().LoadResource(TemplatePath(n)) : nullptr;
  if (!levelTemplate) {
    eng::LogError("no level template at all: level " + std::to_string(index) + " has no paper");
    _lv = _img = _imgClone = _lvTrans = _imgCloneTrans = eng::ObjectRef();
    _gameController = nullptr;
  } else {
    eng::GameObject& lv = world().Instantiate(*levelTemplate);
    _lv = lv;
    _gameController = lv.GetComponentInChildren<GameController>(true);
    _lvTrans = lv;
    eng::GameObject* img = lv.FindChild(IMAGE_OBJECT_NAME);
    _img = img;
    if (img) {
      img->SetActive(true);
      eng::GameObject& clone = world().Instantiate(*img, gameObject().parent());
      _imgClone = clone;
      _imgCloneTrans = clone;
      img->SetActive(false);
      if (auto* sprite = clone.GetComponent<eng::SpriteRenderer>()) {
        sprite->SetSortingLayer("Default");
        sprite->SetSortingOrder(sprite->sortingOrder() + 2);
      }
      if (const eng::GameObject* shadowTemplate = grayShadow.get()) {
        eng::GameObject& shadow = world().Instantiate(*shadowTemplate, img);
        const auto* picture = img->GetComponent<eng::SpriteRenderer>();
        if (auto* mask = shadow.GetComponentInChildren<eng::SpriteMask>(true); mask && picture) mask->sprite = picture->sprite;
      }
    } else {
      eng::LogError("level template " + std::to_string(n) + " has no \"Image\" child");
      _imgClone = _imgCloneTrans = eng::ObjectRef();
    }
  }
  if (LevelFraming* framing = gameObject().GetComponent<LevelFraming>()) framing->FrameLevel(_lv.get());
  _coroutineAllow = true;
  SaveLoadManager::SaveCurrentLevel(index);
}

void GameManager::NextLevel() {
  if (eng::GameObject* lv = _lv.get()) world().Destroy(*lv);
  if (eng::GameObject* clone = _imgClone.get()) world().Destroy(*clone);
  if (eng::GameObject* panel = blockPanel.get()) panel->SetActive(false);

  // The last number there is stays in play (built afresh) rather than overflowing.
  const int levelLeft = _currentLevel;
  if (_currentLevel < INT_MAX) ++_currentLevel;
  SpawnLevel(_currentLevel);

  if (_hasUnlockContentLevel) {
    if (ProgressBarManager* bar = progressBarManager.get()) bar->UpdateProgressBar();
  }
  OpenOffersFor(levelLeft);
  if (_currentLevel == RATE_LEVEL) {
    if (eng::GameObject* popup = popupRate.get()) popup->SetActive(true);
  }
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

void GameManager::ReadAheadNextLevel() {
  const int next = _currentLevel < INT_MAX ? _currentLevel + 1 : _currentLevel;
  int lookups = 0;
  for (int n = FoldBackStart(next, lastTemplate); n >= 1 && lookups < MAX_FOLD_LOOKUPS; n -= LEVEL_FOLD_BACK) {
    if (world().PrefetchResource(TemplatePath(n))) return;
    ++lookups;
  }
}

// --- the end-of-level sequence --------------------------------------------------------------

void GameManager::Then(eng::TweenHandle tween, void (GameManager::*step)()) {
  eng::Ref<GameManager> self(this);
  const eng::ObjectRef level = _lv;
  tween.OnComplete([self, level, step] {
    GameManager* manager = self.get();
    // A NextLevel in the meantime (the space key, the skip popup) has left this level: its
    // remaining steps, the last NextLevel included, do nothing.
    if (!manager || !(manager->_lv == level) || manager->_coroutineAllow) return;
    (manager->*step)();
  });
}

void GameManager::NextLevelAnim1() {
  eng::GameObject* img = _img.get();
  eng::GameObject* clone = _imgCloneTrans.get();
  eng::GameObject* lv = _lvTrans.get();
  if (img) img->SetActive(true);
  if (clone) {
    if (auto* sprite = clone->GetComponent<eng::SpriteRenderer>()) sprite->SetSortingLayer("Image");
  }
  eng::Tweener& tweens = world().tweens();
  if (lv) Then(tweens.MoveY(*lv, 0.5f, 0.2f), &GameManager::NextLevelAnim2_1);
  if (clone) {
    Then(tweens.Scale(*clone, clone->transform().localScale() + glm::vec3(0.15f, 0.15f, 0.0f), 0.2f),
         &GameManager::NextLevelAnim2_2);
    Then(tweens.Move(*clone, LevelFraming::FINISH_POSITION, 1.0f).SetEase(eng::CalmEase(eng::Ease::OutExpo)), &GameManager::NextLevelAnim2_3);
  } else {
    // No picture to hold: the level still moves on after the sequence's two seconds.
    StartRoutine(NextLevelAfter(SEQUENCE_SECONDS, _lv), "GameManager::NextLevelAfter");
  }
  ReadAheadNextLevel();
}

eng::Routine GameManager::NextLevelAfter(float seconds, eng::ObjectRef level) {
  co_await eng::WaitForSeconds{seconds};
  if (_lv == level && !_coroutineAllow) NextLevel();
}

void GameManager::NextLevelAnim2_1() {
  eng::GameObject* lv = _lvTrans.get();
  if (!lv) return;
  world().tweens().MoveY(*lv, -10.0f, 0.8f);
  world().tweens().RotateZ(*lv, 180.0f, 0.8f);
}

void GameManager::NextLevelAnim2_2() {
  if (eng::GameObject* clone = _imgCloneTrans.get()) {
    Then(world().tweens().Scale(*clone, clone->transform().localScale() + glm::vec3(-0.05f, -0.05f, 0.0f), 0.15f),
         &GameManager::NextLevelAnim3_2);
  }
}

void GameManager::NextLevelAnim3_2() {
  if (eng::GameObject* clone = _imgCloneTrans.get()) {
    Then(world().tweens().Scale(*clone, clone->transform().localScale() + glm::vec3(0.05f, 0.05f, 0.0f), 0.15f),
         &GameManager::NextLevelAnim4_2);
  }
}

void GameManager::NextLevelAnim4_2() {
  if (eng::GameObject* clone = _imgCloneTrans.get()) {
    world().tweens().Scale(*clone, clone->transform().localScale() + glm::vec3(-0.05f, -0.05f, 0.0f), 0.25f);
  }
}

void GameManager::NextLevelAnim2_3() {
  if (eng::GameObject* clone = _imgCloneTrans.get()) {
    Then(world().tweens().MoveX(*clone, clone->transform().position().x, 1.0f), &GameManager::NextLevel);
  }
}
