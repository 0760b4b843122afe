#include "level/splash_manager.h"

#include "common/yielders.h"
#include "engine/image_store.h"
#include "engine/world.h"

void SplashManager::Start() {
  StartRoutine(LoadSceneAsync(SCENE_INDEX::Gameplay), "SplashManager::LoadSceneAsync");
}

float SplashManager::Progress() const {
  return _load ? _load->progress() : 0.0f;
}

bool SplashManager::ActivationAllowed() const {
  return _load && _load->allowSceneActivation;
}

eng::Routine SplashManager::LoadSceneAsync(SCENE_INDEX index) {
  co_await Yielders::Get(FIRST_DELAY);
  // This host's background loads run at low priority by construction: the reading on a worker
  // thread, the building one step per frame between the running scene's frames.
  std::shared_ptr<eng::SceneLoad> load = world().LoadSceneAsync(static_cast<int>(index));
  _load = load;
  load->allowSceneActivation = false;
  while (true) {
    if (load->IsDone()) {
      // Ownership here is deterministic, so there is nothing for a collection to find; the
      // asset unload drops decoded pictures that no texture took.
      eng::DropWaitingImages();
      co_await Yielders::Get(FINAL_DELAY);
      co_return;
    }
    if (load->progress() >= ACTIVATION_THRESHOLD) load->allowSceneActivation = true;
    co_await eng::NextFrame{};
  }
}
