// A folding sheet: a level file loaded and put in play the way the game does it (its picture
// waits under the paper), then a press on the flap folds it over its line and wins the level.
// In the window, press the flap yourself; `--headless` presses it in frame 5 and checks the win.
#include <cstdio>

#include "app/level_scene.h"
#include "engine/world.h"
#include "example_platform.h"
#include "fold/game_controller.h"
#include "platform/headless/headless_platform.h"

int main(int argc, char** argv) {
  eng::World world;
  eng::GameObject* level = app::LoadLevelFile(world, CREASELY_SOURCE_DIR "/tests/fixtures/levels/lv1.json");
  if (!level) return 1;  // the reason has been logged
  app::ShowLevel(world, *level);

  examples::RunOptions options;
  options.frames = 60;
  options.script = [](eng::HeadlessPlatform& platform) {
    // The flap spans x 0.5 to 1.5 of the sheet; it turns over the line x = 0.5.
    eng::World& w = *eng::World::Current();
    platform.ScheduleTap(5, w.camera().WorldToScreen({1.0f, 0.0f}));
  };
  options.check = [](eng::World& w) {
    const GameController* controller = w.FindObjectOfType<GameController>();
    const bool passed = controller && controller->IsPassed();
    std::printf("level %s\n", passed ? "passed" : "not passed");
    return passed ? 0 : 1;
  };
  return examples::Run(world, argc, argv, options);
}
