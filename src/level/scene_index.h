// The application's scenes by index: the start-up scene opens first and loads the game scene.
#pragma once

#include <cstdint>

enum class SCENE_INDEX : int32_t {
  NONE = -1,
  Splash = 0,
  Gameplay = 1,
  Level1 = 2,
  Level2 = 3,
  Level3 = 4,
  Level4 = 5,
  Level5 = 6
};
