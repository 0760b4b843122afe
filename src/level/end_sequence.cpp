// GameManager's end-of-level sequence, one timeline from the win to NextLevel (seconds from the
// win):
//   0.0        the win is taken: block panel, success haptic and sound, confetti; the picture
//              inside the level shows with its shadow; the next level is read ahead
//   0.0-0.2    the paper rises to y 0.5; the picture copy grows by 0.15
//   0.2-1.0    the paper falls to y -10 turning half a turn
//   0.2-0.75   the copy settles: -0.05 by 0.35, +0.05 by 0.5, -0.05 by 0.75
//   0.0-1.0    the copy glides to (0, 0.5), easing out
//   1.0-2.0    the copy holds still (a move to the x it has)
//   2.0        NextLevel
// Each step starts when an earlier tween completes; a step whose level has been left does nothing.
#include "engine/game_object.h"
#include "engine/particle_burst.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "fold/game_controller.h"
#include "level/game_manager.h"
#include "level/level_framing.h"
#include "settings/haptic_manager.h"
#include "settings/sound_manager.h"

void GameManager::TakeWin() {
  GameController* controller = _gameController.get();
  if (!controller || !controller->IsPassed() || !_coroutineAllow) return;
  _coroutineAllow = false;
  if (eng::GameObject* panel = blockPanel.get()) panel->SetActive(true);
  if (HapticManager* haptics = _hapticManager.get()) haptics->HapticSuccess();
  if (SoundManager* sounds = _soundManager.get()) sounds->PlaySound("success");
  NextLevelAnim1();
  // Calmer motion: no confetti (the sequence's timing is the same).
  if (eng::ParticleBurst* burst = confetti.get(); burst && !eng::ReduceMotion()) burst->Play();
  if (_sideLevel && _sideLevelWon) {
    std::function<void()> won = std::move(_sideLevelWon);
    _sideLevelWon = nullptr;
    won();
  }
}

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
    Then(tweens.Move(*clone, LevelFraming::FINISH_POSITION, 1.0f).SetEase(eng::CalmEase(eng::Ease::OutExpo)),
         &GameManager::NextLevelAnim2_3);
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
    Then(world().tweens().Scale(*clone, clone->transform().localScale() + glm::vec3(-0.05f, -0.05f, 0.0f),
                                0.15f),
         &GameManager::NextLevelAnim3_2);
  }
}

void GameManager::NextLevelAnim3_2() {
  if (eng::GameObject* clone = _imgCloneTrans.get()) {
    Then(world().tweens().Scale(*clone, clone->transform().localScale() + glm::vec3(0.05f, 0.05f, 0.0f),
                                0.15f),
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
