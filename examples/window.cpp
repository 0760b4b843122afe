// A window: one world, one sprite, the platform contract and the frame driver. Close the
// window to end; `--headless` runs 30 frames without one and checks the sprite was drawn.
#include <cstdio>

#include "engine/game_object.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "example_platform.h"
#include "platform/headless/headless_platform.h"

int main(int argc, char** argv) {
  eng::World world;
  eng::GameObject& card = world.CreateObject("Card");
  auto& sprite = card.AddComponent<eng::SpriteRenderer>();
  sprite.sprite = eng::MakeRectSprite("", {3.0f, 2.0f});  // a plain rectangle, 3 x 2 world units
  sprite.color = {0.30f, 0.55f, 0.85f, 1.0f};

  const eng::HeadlessPlatform* shown = nullptr;
  examples::RunOptions options;
  options.frames = 30;
  options.script = [&](eng::HeadlessPlatform& platform) { shown = &platform; };
  options.check = [&](eng::World&) {
    const size_t drawn = shown->lastPresented().world.size();
    std::printf("frames drawn %llu, items in the last frame %zu\n",
                static_cast<unsigned long long>(shown->framesPresented()), drawn);
    return drawn == 1 ? 0 : 1;
  };
  return examples::Run(world, argc, argv, options);
}
