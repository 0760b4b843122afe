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

eng::Routine Forever(long& resumes) {
  for (;;) {
    co_await eng::NextFrame{};
    ++resumes;
  }
}

void BM_UpdateDispatch(benchmark::State& state) {
  eng::World world;
  const int count = static_cast<int>(state.range(0));
  Counter& first = world.CreateObject("c").AddComponent<Counter>();
  for (int i = 1; i < count; ++i) world.CreateObject("c").AddComponent<Counter>();
  world.Frame(1.0 / 60.0);  // starts
  const int before = first.ticks;
  for (auto _ : state) world.Frame(1.0 / 60.0);
  if (first.ticks - before != static_cast<int>(state.iterations())) state.SkipWithError("updates were skipped");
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
  // Long enough never to finish, so every iteration is one frame step of all of them.
  for (eng::GameObject* o : objects) world.tweens().MoveX(*o, 1.0f, 1e9f);
  double time = world.time();
  for (auto _ : state) {
    time += 1.0 / 60.0;
    world.tweens().Advance(time);
  }
  if (world.tweens().RunningCount() != static_cast<size_t>(count)) state.SkipWithError("tweens ended early");
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenStep)->Arg(10000);

void BM_RoutineResume(benchmark::State& state) {
  eng::World world;
  const int count = static_cast<int>(state.range(0));
  eng::GameObject& owner = world.CreateObject("owner");
  Counter& c = owner.AddComponent<Counter>();
  long resumes = 0;
  for (int i = 0; i < count; ++i) c.StartRoutine(Forever(resumes));
  uint64_t frame = 1;
  for (auto _ : state) {
    world.routines().SetClock(++frame, 0.0);
    world.routines().ResumeFrameWaits();
  }
  if (resumes != static_cast<long>(state.iterations()) * count) state.SkipWithError("routines were not resumed");
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(10000);

}  // namespace
