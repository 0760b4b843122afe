// A tween and a routine: a card slides to x = 1 over 0.1 s while a routine turns it in four
// 45-degree steps, one a frame; every frame prints where it is, so a run shows the order of the
// frame's steps (updates, then routines, then tweens).
#include <cstdio>
#include <string>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "example_platform.h"

namespace {

class Card : public eng::ComponentOf<Card> {
 public:
  bool slid = false;
  bool turned = false;

 protected:
  void Start() override {
    std::printf("start: routine and tween begin\n");
    StartRoutine(Turn(), "Card::Turn");
    world().tweens().MoveX(gameObject(), 1.0f, 0.1f).OnComplete([this] {
      slid = true;
      std::printf("tween done: x = 1\n");
    });
  }
  void Update() override {
    std::printf("frame %llu: x = %.3f, angle = %.1f\n", static_cast<unsigned long long>(world().frameCount()),
                transform().position().x, transform().EulerZ());
  }

 private:
  eng::Routine Turn() {
    for (int step = 1; step <= 4; ++step) {
      transform().SetEulerZ(transform().EulerZ() + 45.0f);
      co_await eng::NextFrame{};
    }
    turned = true;
    std::printf("routine done after four 45-degree steps\n");
  }
};

}  // namespace

int main(int argc, char** argv) {
  eng::World world;
  eng::GameObject& object = world.CreateObject("Card");
  object.AddComponent<eng::SpriteRenderer>().sprite = eng::MakeRectSprite("", {1.0f, 1.5f});
  Card& card = object.AddComponent<Card>();
  examples::RunOptions options;
  options.frames = 12;
  options.check = [&](eng::World&) { return card.slid && card.turned ? 0 : 1; };
  return examples::Run(world, argc, argv, options);
}
