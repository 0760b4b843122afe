// The engine's per-frame costs: update dispatch, tween steps and routine resumes.
#include <benchmark/benchmark.h>

#include "engine/game_object.h"
#include "engine/world.h"

namespace {

class Counter : public eng::ComponentOf<Counter> {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

eng::Routine Forever() {
  for (;;) co_await eng::NextFrame{};
}

void BM_UpdateDispatch(benchmark::State& state) {
  eng::World world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world.CreateObject("c").AddComponent<Counter>();
  world.Frame(1.0 / 60.0);  // starts
  for (auto _ : state) world.Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

void BM_TweenStep(benchmark::State& state) {
  eng::World world;
  const int count = static_cast<int>(state.range(0));
  std::vector<eng::GameObject*> objects;
  for (int i = 0; i < count; ++i) objects.push_back(&world.CreateObject("t"));
  for (eng::GameObject* o : objects) world.tweens().MoveX(*o, 1.0f, 1e9f);
  for (auto _ : state) world.tweens().Advance(world.time() + 0.016);
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenStep)->Arg(10000);

void BM_RoutineResume(benchmark::State& state) {
  eng::World world;
  const int count = static_cast<int>(state.range(0));
  eng::GameObject& owner = world.CreateObject("owner");
  Counter& c = owner.AddComponent<Counter>();
  for (int i = 0; i < count; ++i) c.StartRoutine(Forever());
  uint64_t frame = 1;
  for (auto _ : state) {
    world.routines().SetClock(++frame, 0.0);
    world.routines().ResumeFrameWaits();
  }
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(10000);

}  // namespace
