// Timed routines, frame by frame: every rule the fold puzzle leans on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/world.h"

namespace {

using Trace = std::vector<std::string>;

class Host : public eng::ComponentOf<Host> {
 public:
  Trace* trace = nullptr;
  void Say(const std::string& s) { trace->push_back('f' + std::to_string(world().frameCount()) + ":" + s); }

 protected:
  void Update() override {
    if (traceUpdates) Say("update");
  }

 public:
  bool traceUpdates = false;
};

struct RoutineTest : ::testing::Test {
  eng::World world;
  Trace trace;
  Host& host = MakeHost("host");

  Host& MakeHost(const char* name) {
    Host& h = world.CreateObject(name).AddComponent<Host>();
    h.trace = &trace;
    return h;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
  }
};

eng::Routine Steps(Host& h, const char* tag, int count) {
  for (int i = 1; i <= count; ++i) {
    h.Say(std::string(tag) + std::to_string(i));
    co_await eng::NextFrame{};
  }
  h.Say(std::string(tag) + "-end");
}

TEST_F(RoutineTest, StartRunsAtOnceToFirstWaitAndEachWaitIsOneFrame) {
  host.StartRoutine(Steps(host, "a", 2));
  EXPECT_EQ(trace, (Trace{"f0:a1"}));
  Frames(1);
  EXPECT_EQ(trace, (Trace{"f0:a1", "f1:a2"}));
  Frames(1);
  EXPECT_EQ(trace, (Trace{"f0:a1", "f1:a2", "f2:a-end"}));
  EXPECT_EQ(world.routines().RunningCount(), 0u);
}

// A routine started inside a frame's routine step waits a frame and must not be resumed again
// in that same step.
eng::Routine Starter(Host& h) {
  co_await eng::NextFrame{};
  h.Say("starter");
  h.StartRoutine(Steps(h, "inner", 1));
}

TEST_F(RoutineTest, RoutineStartedDuringRoutineStepWaitsForTheNextFrame) {
  host.StartRoutine(Starter(host));
  Frames(1);
  EXPECT_EQ(trace, (Trace{"f1:starter", "f1:inner1"}));
  Frames(1);
  EXPECT_EQ(trace, (Trace{"f1:starter", "f1:inner1", "f2:inner-end"}));
}

// The gate of a chained operation: the outer routine waits on an inner one that opens the gate
// as it ends; the outer one closes it again before anything else runs in that frame.
struct Gate {
  bool open = true;
  std::vector<std::string> seenByUpdate;
};

class GateWatcher : public eng::ComponentOf<GateWatcher> {
 public:
  Gate* gate = nullptr;

 protected:
  void Update() override { gate->seenByUpdate.push_back(gate->open ? "open" : "closed"); }
};

eng::Routine Inner(Host& h, Gate& gate, int frames) {
  gate.open = false;
  for (int i = 0; i < frames; ++i) co_await eng::NextFrame{};
  gate.open = true;
  h.Say("inner-end");
}

eng::Routine Chain(Host& h, Gate& gate, int depth) {
  gate.open = false;
  co_await h.StartRoutine(Inner(h, gate, 1));
  h.Say("chain-resumed-" + std::to_string(depth) + (gate.open ? "-open" : "-closed"));
  if (depth > 1) co_await h.StartRoutine(Chain(h, gate, depth - 1));
  gate.open = true;
}

TEST_F(RoutineTest, WaiterResumesInTheFrameTheInnerEndsBeforeAnyUpdate) {
  Gate gate;
  auto& watcher = world.CreateObject("watch").AddComponent<GateWatcher>();
  watcher.gate = &gate;
  host.StartRoutine(Chain(host, gate, 3));
  // Inner routines end in frames 1, 2 and 3; every nested step re-closes the gate at once.
  Frames(4);
  EXPECT_EQ(trace, (Trace{"f1:inner-end", "f1:chain-resumed-3-open", "f2:inner-end",
                          "f2:chain-resumed-2-open", "f3:inner-end", "f3:chain-resumed-1-open"}));
  // Updates run before routines, so they never see the gate open between the links of the chain.
  EXPECT_EQ(gate.seenByUpdate, (std::vector<std::string>{"closed", "closed", "closed", "open"}));
}

TEST_F(RoutineTest, AwaitingAFinishedRoutineDoesNotSuspend) {
  auto quick = [](Host& h) -> eng::Routine {
    h.Say("quick");
    co_return;
  };
  auto outer = [&](Host& h) -> eng::Routine {
    co_await h.StartRoutine(quick(h));
    h.Say("after");
  };
  host.StartRoutine(outer(host));
  EXPECT_EQ(trace, (Trace{"f0:quick", "f0:after"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutineAndItsWaiters) {
  Host& other = MakeHost("other");
  eng::RoutineId inner = other.StartRoutine(Steps(other, "o", 10));
  auto waiter = [&](Host& h, eng::RoutineId target) -> eng::Routine {
    co_await target;
    h.Say("waiter-resumed");  // must never happen: its target was killed, not finished
  };
  eng::RoutineId w = host.StartRoutine(waiter(host, inner));
  Frames(1);
  world.Destroy(other.gameObject());
  EXPECT_FALSE(world.routines().IsRunning(inner));
  EXPECT_FALSE(world.routines().IsRunning(w));
  Frames(3);
  EXPECT_EQ(trace, (Trace{"f0:o1", "f1:o2"}));
  EXPECT_EQ(world.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectStopsAtItsNextWait) {
  auto selfDestruct = [&](Host& h) -> eng::Routine {
    h.Say("before");
    h.world().Destroy(h.gameObject());
    h.Say("same-step");
    co_await eng::NextFrame{};
    h.Say("never");
  };
  host.StartRoutine(selfDestruct(host));
  Frames(2);
  EXPECT_EQ(trace, (Trace{"f0:before", "f0:same-step"}));
}

// The frame step walks the routines in start order. One killed by an earlier routine of the
// same step is skipped; a routine started later into a freed slot still comes after those
// started before it.
TEST_F(RoutineTest, StepSkipsARoutineKilledEarlierInItAndKeepsStartOrderInReusedSlots) {
  eng::RoutineId c{};
  auto killer = [&](Host& h) -> eng::Routine {
    co_await eng::NextFrame{};
    h.Say("kill");
    h.world().routines().Kill(c);
  };
  host.StartRoutine(Steps(host, "a", 2));
  host.StartRoutine(killer(host));
  c = host.StartRoutine(Steps(host, "c", 5));
  const eng::RoutineId d = host.StartRoutine(Steps(host, "d", 5));
  Frames(1);
  EXPECT_FALSE(world.routines().IsRunning(c));
  host.StartRoutine(Steps(host, "e", 5));  // into the slot the killer or c left
  Frames(2);
  EXPECT_EQ(trace, (Trace{"f0:a1", "f0:c1", "f0:d1", "f1:a2", "f1:kill", "f1:d2", "f1:e1", "f2:a-end",
                          "f2:d3", "f2:e2", "f3:d4", "f3:e3"}));
  // d has moved in the walk as the routines before it ended: killing it stops d alone.
  world.routines().Kill(d);
  trace.clear();
  Frames(1);
  EXPECT_EQ(trace, (Trace{"f4:e4"}));
  EXPECT_EQ(world.routines().RunningCount(), 1u);
}

TEST_F(RoutineTest, WaitForSecondsUsesGameTimeAndEndOfFrameRunsAfterTweens) {
  auto timed = [&](Host& h) -> eng::Routine {
    co_await eng::WaitForSeconds{0.05f};  // three frames of 1/60 s
    h.Say("seconds");
    co_await eng::WaitForEndOfFrame{};
    h.Say("eof");
  };
  eng::GameObject& box = world.CreateObject("box");
  world.tweens().MoveX(box, 1.0f, 1.0f / 60.0f).OnComplete([&] { host.Say("tween"); });
  host.StartRoutine(timed(host));
  Frames(3);
  EXPECT_EQ(trace, (Trace{"f1:tween", "f3:seconds", "f3:eof"}));
}

// A routine may start one in another world, which runs it on that world's clock: each routine's
// waits and end go to the scheduler that runs it, and the starter's own waits after the start
// still go to its own.
TEST_F(RoutineTest, ARoutineStartedInAnotherWorldKeepsToThatWorldsFrames) {
  eng::World other;
  Host& away = other.CreateObject("away").AddComponent<Host>();
  away.trace = &trace;
  auto there = [](Host& h) -> eng::Routine {
    co_await eng::WaitForSeconds{0.05f};
    h.Say("there-seconds");
    co_await eng::WaitForEndOfFrame{};
    h.Say("there-end");
  };
  auto here = [&](Host& h) -> eng::Routine {
    const eng::RoutineId inner = h.StartRoutine(Steps(h, "i", 1));
    away.StartRoutine(there(away));
    co_await inner;
    h.Say("here-awaited");
    co_await eng::WaitForSeconds{0.05f};
    h.Say("here-seconds");
  };
  host.StartRoutine(here(host));
  Frames(4);
  EXPECT_EQ(trace, (Trace{"f0:i1", "f1:i-end", "f1:here-awaited", "f4:here-seconds"}));
  EXPECT_EQ(other.routines().RunningCount(), 1u);
  trace.clear();
  for (int i = 0; i < 3; ++i) other.Frame(1.0 / 60.0);
  EXPECT_EQ(trace, (Trace{"f3:there-seconds", "f3:there-end"}));
  EXPECT_EQ(world.routines().RunningCount(), 0u);
  EXPECT_EQ(other.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitChainCanBeDescribed) {
  eng::RoutineId inner = host.StartRoutine(Steps(host, "x", 5), "Inner");
  auto outer = [](eng::RoutineId t) -> eng::Routine { co_await t; };
  eng::RoutineId o = host.StartRoutine(outer(inner), "Outer");
  EXPECT_EQ(world.routines().DescribeWaitChain(o), "Outer -> Inner (next frame)");
}

}  // namespace
