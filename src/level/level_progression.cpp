// GameManager's level progression: which template a level number is built from, building and
// saving a level, moving on by one level, and reading the next level ahead.
#include <climits>
#include <cstdint>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particle_burst.h"
#include "engine/preferences.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/world.h"
#include "fold/game_controller.h"
#include "level/game_manager.h"
#include "level/level_framing.h"
#include "level/progress_bar_manager.h"
#include "locale/language.h"
#include "settings/save_load_manager.h"

namespace {
std::string TemplatePath(int n) {
  return GameManager::LEVEL_RESOURCE_PREFIX + std::to_string(n);
}
}  // namespace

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
    eng::LogError("no level template for level " + std::to_string(index) +
                  " (nor any number it folds back to by " + std::to_string(LEVEL_FOLD_BACK) +
                  "); level 1 stands in");
    n = world().LoadResource(TemplatePath(1)) ? 1 : 0;
  }
  _templateNumber = n;
  eng::GameObject* levelTemplate = n ? world().LoadResource(TemplatePath(n)) : nullptr;
  if (!levelTemplate)
    eng::LogError("no level template at all: level " + std::to_string(index) + " has no paper");
  BuildLevel(levelTemplate);
  SaveLoadManager::SaveCurrentLevel(index);
}

void GameManager::BuildLevel(eng::GameObject* levelTemplate) {
  if (!levelTemplate) {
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
        if (auto* mask = shadow.GetComponentInChildren<eng::SpriteMask>(true); mask && picture)
          mask->sprite = picture->sprite;
      }
    } else {
      eng::LogError("level template " + levelTemplate->name() + " has no \"Image\" child");
      _imgClone = _imgCloneTrans = eng::ObjectRef();
    }
  }
  if (LevelFraming* framing = gameObject().GetComponent<LevelFraming>()) framing->FrameLevel(_lv.get());
  _coroutineAllow = true;
}

void GameManager::DestroyLevel() {
  if (eng::GameObject* lv = _lv.get()) world().Destroy(*lv);
  if (eng::GameObject* clone = _imgClone.get()) world().Destroy(*clone);
  if (eng::GameObject* panel = blockPanel.get()) panel->SetActive(false);
  // The confetti of the level left ends with it, won or skipped.
  if (eng::ParticleBurst* burst = confetti.get()) burst->Stop();
}

void GameManager::PlaySideLevel(eng::GameObject& levelTemplate, const std::string& label,
                                std::function<void()> onWon) {
  DestroyLevel();
  _sideLevel = true;
  _sideLevelWon = std::move(onWon);
  _templateNumber = 0;
  if (eng::Text* text = levelLabel.get()) text->text = label;
  BuildLevel(&levelTemplate);
}

void GameManager::NextLevel() {
  // Already moving on, once the next level's content is here.
  if (_waitingForLevel) return;
  if (_sideLevel) {
    // Back to the main run, on the level that was in play: nothing advances, nothing is offered.
    DestroyLevel();
    _sideLevel = false;
    _sideLevelWon = nullptr;
    const int n = FindTemplate(_currentLevel);
    _templateNumber = n;
    if (eng::Text* label = levelLabel.get())
      label->text = TrName(TextKey::LevelLabel, std::to_string(_currentLevel));
    BuildLevel(n ? world().LoadResource(TemplatePath(n)) : nullptr);
    return;
  }
  const int next = _currentLevel < INT_MAX ? _currentLevel + 1 : _currentLevel;
  if (!LevelReady(next)) {
    // The level in play stays as it is (its picture held, at the end of a sequence) until the
    // files arrive or are given up on.
    _waitingForLevel = true;
    StartRoutine(BuildWhenReady(next, true), "GameManager::BuildWhenReady");
    return;
  }
  AdvanceLevel();
}

bool GameManager::LevelReady(int index) {
  int lookups = 0;
  for (int n = FoldBackStart(index, lastTemplate); n >= 1 && lookups < MAX_FOLD_LOOKUPS;
       n -= LEVEL_FOLD_BACK) {
    const std::string path = TemplatePath(n);
    if (world().PrefetchResource(path)) return world().IsResourceReady(path);
    ++lookups;
  }
  // Nothing there to wait for: the build reports the missing level.
  return true;
}

eng::Routine GameManager::BuildWhenReady(int index, bool advance) {
  while (!LevelReady(index)) co_await eng::NextFrame{};
  _waitingForLevel = false;
  if (advance) {
    AdvanceLevel();
  } else {
    SpawnLevel(index);
  }
}

void GameManager::AdvanceLevel() {
  DestroyLevel();
  // The next level and what leaving this one reveals are saved as one: a reveal is never lost
  // behind a saved level.
  eng::PreferencesBatch batch;
  // The last number there is stays in play (built afresh) rather than overflowing.
  const int levelLeft = _currentLevel;
  if (_currentLevel < INT_MAX) ++_currentLevel;
  SpawnLevel(_currentLevel);

  if (_hasUnlockContentLevel) {
    if (ProgressBarManager* bar = progressBarManager.get()) bar->UpdateProgressBar();
  }
  OpenOffersFor(levelLeft);
  OpenRatingPopupOn(_currentLevel);
}

void GameManager::ReadAheadNextLevel() {
  // Asking is enough: the template found is read ahead, and content still to arrive is sent for.
  LevelReady(_currentLevel < INT_MAX ? _currentLevel + 1 : _currentLevel);
}
