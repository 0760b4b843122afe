// SplashManager: the start-up scene's one behaviour. When it starts it waits 0.25 s, then loads
// the game scene in the background with its activation held back, and allows the activation in
// the first frame in which the load reports a progress of 0.9 or more (everything read, decoded
// and built but the activation); never while it is below. Once the load is done it releases
// what the load left unused and waits 0.05 s.
//
// In this host the activated game scene replaces the start-up scene at the end of the frame in
// which activation is allowed, so the loader ends with its scene and the clean-up does not run
// there; nothing relies on it. Progress() tells the start-up screen how far the load has come.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/routine.h"
#include "level/scene_index.h"

namespace eng {
class SceneLoad;
}

class SplashManager : public eng::ComponentOf<SplashManager> {
 public:
  static constexpr float FIRST_DELAY = 0.25f;
  static constexpr float ACTIVATION_THRESHOLD = 0.9f;
  static constexpr float FINAL_DELAY = 0.05f;

  // 0 until the load starts, then the load's progress (1 when done).
  float Progress() const;
  // True once activation has been allowed.
  bool ActivationAllowed() const;

  SplashManager() = default;
  SplashManager(const SplashManager& other) : ComponentOf(other) {}

 protected:
  void Start() override;

 private:
  eng::Routine LoadSceneAsync(SCENE_INDEX index);

  std::shared_ptr<eng::SceneLoad> _load;
};
