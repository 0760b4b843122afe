/*
 * Runs a routine and a tween side by side on one card, both begun in Start, while Update adds a
 * line per frame to the caller's trace.
 */
#include "app/demo_scene.h"

#include <cstdio>

#include "engine/game_object.h"
#include "engine/world.h"

namespace {

class DemoCard : public eng::ComponentOf<DemoCard> {
 public:
  // Borrowed from the caller. It must be set before Start, whose first act is to write to it, and
  // the vector must outlive the card.
  std::vector<std::string>* trace = nullptr;

 protected:
  void Start() override {
    Say("start: routine and tween begin");
    StartRoutine(Flip(), "Flip");
    world().tweens().MoveX(gameObject(), 1.0f, 0.1f).OnComplete([this] { Say("tween done: x = 1"); });
  }
  void Update() override {
    char line[96];
    std::snprintf(line, sizeof line, "frame %llu: x = %.3f, angle = %.1f",
                  static_cast<unsigned long long>(world().frameCount()), transform().position().x,
                  transform().EulerZ());
    Say(line);
  }

 private:
  eng::Routine Flip() {
    // One step per frame: four turns of 45 degrees leave the card 180 degrees from where it began.
    for (int step = 1; step <= 4; ++step) {
      transform().SetEulerZ(transform().EulerZ() + 45.0f);
      co_await eng::NextFrame{};
    }
    Say("routine done after four 45-degree steps");
  }
  void Say(const std::string& text) { trace->push_back(text); }
};

}  // namespace

void BuildDemoScene(eng::World& world, std::vector<std::string>& trace) {
  eng::GameObject& card = world.CreateObject("Card");
  card.AddComponent<DemoCard>().trace = &trace;
}
