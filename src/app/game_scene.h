// The application's two scenes, built in code, and their registration.
//
//   auto content = std::make_shared<app::GameContent>("content");
//   app::RegisterGameScenes(world, content);   // scene 0: start-up, scene 1: the game
//   world.LoadScene(0);                         // the splash loads the game in the background
//
// The start-up scene (index 0) shows the game's name and a progress bar and holds the
// SplashManager. The game scene (index 1) first reads, on a worker thread, everything it opens
// with: the saved level's file and pictures, the screen's pictures, the sound effects, the
// music list and the recorded track; then one build step makes its objects on the main thread,
// and the scene activates when the splash allows it.
#pragma once

#include <memory>

#include "app/game_content.h"
#include "engine/world.h"

namespace app {

eng::SceneDef MakeStartupScene(std::shared_ptr<GameContent> content);
eng::SceneDef MakeGameScene(std::shared_ptr<GameContent> content);
// Installs the content's level library as the world's resources and registers both scenes.
void RegisterGameScenes(eng::World& world, const std::shared_ptr<GameContent>& content);

}  // namespace app
