#include "level/loading_bar.h"

#include <algorithm>

#include "engine/ui.h"
#include "level/splash_manager.h"

void LoadingBar::Update() {
  const SplashManager* loader = splash.get();
  if (!loader) return;
  // Never below what the host's screen showed, from the very first frame.
  const float carried = std::clamp(carriedOver, 0.0f, 1.0f);
  const float target =
      carried +
      (1.0f - carried) * std::clamp(loader->Progress() / SplashManager::ACTIVATION_THRESHOLD, 0.0f, 1.0f);
  _shown = std::max(_shown, target);
  if (eng::RectTransform* rect = fill.get()) rect->sizeDelta.x = fullWidth * _shown;
}
