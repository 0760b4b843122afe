#include "level/loading_bar.h"

#include <algorithm>

#include "engine/ui.h"
#include "level/splash_manager.h"

void LoadingBar::Update() {
  const SplashManager* loader = splash.get();
  if (!loader) return;
  const float target = std::clamp(loader->Progress() / SplashManager::ACTIVATION_THRESHOLD, 0.0f, 1.0f);
  _shown = std::max(_shown, target);
  if (eng::RectTransform* rect = fill.get()) rect->sizeDelta.x = fullWidth * _shown;
}
