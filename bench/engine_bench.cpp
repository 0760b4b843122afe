// The engine's per-frame costs, each beside the floor it is measured against in the same run:
//   update dispatch    against a loop of virtual calls over the same number of objects;
//   routine resume     against bare C++20 coroutines with the same wait (one frame) and the
//                      same loop that decides who is due;
//   tween step         against a plain loop that writes the same transforms the same way.
// scripts/bench-ratios.sh prints each pair's ratio.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

#include "dispatch_floor.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace {

constexpr int kCount = 10000;

void PerItem(benchmark::State& state, const char* name, int count) {
  state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// --- update dispatch ----------------------------------------------------------------------------

class Counter : public eng::ComponentOf<Counter> {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

void BM_UpdateDispatch(benchmark::State& state) {
  eng::World world;
  const int count = static_cast<int>(state.range(0));
  Counter& first = world.CreateObject("c").AddComponent<Counter>();
  for (int i = 1; i < count; ++i) world.CreateObject("c").AddComponent<Counter>();
  world.Frame(1.0 / 60.0);  // starts
  const int before = first.ticks;
  for (auto _ : state) world.Frame(1.0 / 60.0);
  if (first.ticks - before != static_cast<int>(state.iterations()))
    state.SkipWithError("updates were skipped");
  PerItem(state, "ns_per_item", count);
}
BENCHMARK(BM_UpdateDispatch)->Arg(kCount);

// The floor: the same number of heap objects, each called through its vtable in a loop.
using bench_floor::VirtualTicker;

void BM_UpdateDispatchFloor(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<VirtualTicker>> owned;
  std::vector<VirtualTicker*> loop;
  for (int i = 0; i < count; ++i) {
    owned.push_back(bench_floor::MakeTicker());
    loop.push_back(owned.back().get());
  }
  for (auto _ : state) {
    for (VirtualTicker* t : loop) t->Update();
    benchmark::ClobberMemory();
  }
  if (owned.front()->ticks != static_cast<int>(state.iterations()))
    state.SkipWithError("updates were skipped");
  PerItem(state, "ns_per_item", count);
}
BENCHMARK(BM_UpdateDispatchFloor)->Arg(kCount);

// --- routine resume -----------------------------------------------------------------------------

eng::Routine Forever(long& resumes) {
  for (;;) {
    co_await eng::NextFrame{};
    ++resumes;
  }
}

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
  if (resumes != static_cast<long>(state.iterations()) * count)
    state.SkipWithError("routines were not resumed");
  PerItem(state, "ns_per_item", count);
}
BENCHMARK(BM_RoutineResume)->Arg(kCount);

// The floor: a coroutine type with nothing but the wait, written by hand. Each suspended
// routine records the frame it waited in; the loop resumes those that waited in an earlier
// frame, as the scheduler's frame step does.
struct BareRoutine {
  struct promise_type {
    uint64_t waitFrame = 0;
    BareRoutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};

uint64_t gBareFrame = 0;

struct BareNextFrame {
  bool await_ready() noexcept { return false; }
  void await_suspend(std::coroutine_handle<BareRoutine::promise_type> h) noexcept {
    h.promise().waitFrame = gBareFrame;
  }
  void await_resume() noexcept {}
};

BareRoutine BareForever(long& resumes) {
  for (;;) {
    co_await BareNextFrame{};
    ++resumes;
  }
}

void BM_RoutineResumeFloor(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  long resumes = 0;
  std::vector<std::coroutine_handle<BareRoutine::promise_type>> routines;
  gBareFrame = 1;
  for (int i = 0; i < count; ++i) {
    routines.push_back(BareForever(resumes).handle);
    routines.back().resume();  // up to the first wait, as a start does
  }
  for (auto _ : state) {
    ++gBareFrame;
    for (auto h : routines) {
      if (!h.done() && h.promise().waitFrame < gBareFrame) h.resume();
    }
  }
  for (auto h : routines) h.destroy();
  if (resumes != static_cast<long>(state.iterations()) * count)
    state.SkipWithError("routines were not resumed");
  PerItem(state, "ns_per_item", count);
}
BENCHMARK(BM_RoutineResumeFloor)->Arg(kCount);

// --- tween step ---------------------------------------------------------------------------------

void BM_TweenStep(benchmark::State& state) {
  eng::World world;
  const int count = static_cast<int>(state.range(0));
  std::vector<eng::GameObject*> objects;
  for (int i = 0; i < count; ++i) objects.push_back(&world.CreateObject("t"));
  // Long enough never to finish, so every iteration is one frame step of all of them.
  for (eng::GameObject* o : objects) world.tweens().MoveX(*o, 1.0f, 1e9f).SetEase(eng::Ease::OutExpo);
  double time = world.time();
  for (auto _ : state) {
    time += 1.0 / 60.0;
    world.tweens().Advance(time);
  }
  if (world.tweens().RunningCount() != static_cast<size_t>(count)) state.SkipWithError("tweens ended early");
  PerItem(state, "ns_per_item", count);
}
BENCHMARK(BM_TweenStep)->Arg(kCount);

// The floor: the same eased move of the same world x, written as a loop over plain records
// that hold the transform itself, with no handle to check and no completion to run.
void BM_TweenStepFloor(benchmark::State& state) {
  eng::World world;
  const int count = static_cast<int>(state.range(0));
  struct Move {
    eng::Transform* transform;
    float from, to;
    double start;
    float duration;
  };
  std::vector<Move> moves;
  for (int i = 0; i < count; ++i) {
    eng::Transform& t = world.CreateObject("t").transform();
    moves.push_back({&t, t.position().x, 1.0f, world.time(), 1e9f});
  }
  double time = world.time();
  for (auto _ : state) {
    time += 1.0 / 60.0;
    for (const Move& m : moves) {
      const float t = static_cast<float>((time - m.start) / static_cast<double>(m.duration));
      const float eased = eng::EaseValue(eng::Ease::OutExpo, t);
      glm::vec3 p = m.transform->position();
      p.x = m.from + (m.to - m.from) * eased;
      m.transform->SetPosition(p);
    }
    benchmark::ClobberMemory();
  }
  PerItem(state, "ns_per_item", count);
}
BENCHMARK(BM_TweenStepFloor)->Arg(kCount);

}  // namespace
