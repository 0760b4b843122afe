// The frame loop reports idle only when the next frame would change nothing, so a platform can
// sleep until the next event without freezing an animation half way.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/game_object.h"
#include "engine/particle_burst.h"
#include "engine/sprite.h"
#include "engine/world.h"

namespace {

// Waits on game time, then moves its object once.
class Sleeper : public eng::ComponentOf<Sleeper> {
 public:
  float seconds = 1.0f;
  int woke = 0;

 protected:
  void Start() override { StartRoutine(Sleep(), "Sleeper"); }

 private:
  eng::Routine Sleep() {
    co_await eng::WaitForSeconds{seconds};
    ++woke;
    transform().SetPosition({1.0f, 0.0f, 0.0f});
  }
};

struct IdleTest : ::testing::Test {
  eng::World world;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
  }
};

TEST_F(IdleTest, AnEmptyWorldIsIdleAfterItsFirstFrames) {
  world.CreateObject("still");
  Frames(2);
  EXPECT_TRUE(world.IsIdle());
}

TEST_F(IdleTest, ARunningTweenKeepsTheLoopAwakeUntilItEnds) {
  eng::GameObject& box = world.CreateObject("box");
  world.tweens().MoveX(box, 1.0f, 0.1f);
  Frames(1);
  EXPECT_FALSE(world.IsIdle());
  Frames(10);
  EXPECT_TRUE(world.IsIdle());
}

TEST_F(IdleTest, FlyingParticlesKeepTheLoopAwakeUntilTheyLand) {
  auto& burst = world.CreateObject("confetti").AddComponent<eng::ParticleBurst>();
  Frames(2);
  ASSERT_TRUE(world.IsIdle());
  burst.Play();
  Frames(1);
  EXPECT_FALSE(world.IsIdle());
  Frames(60 * 30);  // far past any particle's life
  EXPECT_TRUE(world.IsIdle());
}

TEST_F(IdleTest, APressKeepsTheFrameItArrivesInAwake) {
  Frames(2);
  world.input().PointerDown({10.0f, 10.0f});
  Frames(1);
  EXPECT_FALSE(world.IsIdle());
  Frames(1);
  EXPECT_TRUE(world.IsIdle());
}

TEST_F(IdleTest, ATimedWaitLetsTheWorldSleepUntilItIsDueThenWakesIt) {
  Sleeper& sleeper = world.CreateObject("sleeper").AddComponent<Sleeper>();
  sleeper.seconds = 2.0f;
  Frames(3);
  EXPECT_TRUE(world.IsIdle()) << "a routine waiting on time does not keep the frame loop running";
  EXPECT_NEAR(world.SecondsUntilDue(), 2.0 - 2.0 / 60.0, 1e-6);
  world.Frame(world.SecondsUntilDue());  // what a platform that slept until then hands the world
  EXPECT_EQ(sleeper.woke, 1);
  EXPECT_FALSE(world.IsIdle());
  Frames(1);
  EXPECT_TRUE(world.IsIdle());
  EXPECT_EQ(world.SecondsUntilDue(), std::numeric_limits<double>::infinity());
}

// A timer of its own (a service's answer due at a game time), asked for every frame it runs.
class Timer : public eng::ComponentOf<Timer> {
 public:
  double dueAt = 0.0;
  int fired = 0;

 protected:
  void Update() override {
    if (dueAt <= 0.0) return;
    if (world().time() >= dueAt) {
      ++fired;
      dueAt = 0.0;
    } else {
      world().WakeAt(dueAt);
    }
  }
};

TEST_F(IdleTest, AComponentsOwnTimerLetsTheWorldSleepUntilItIsDue) {
  Timer& timer = world.CreateObject("timer").AddComponent<Timer>();
  timer.dueAt = 1.5;
  Frames(3);
  EXPECT_TRUE(world.IsIdle());
  EXPECT_NEAR(world.SecondsUntilDue(), 1.5 - 3.0 / 60.0, 1e-6);
  world.Frame(world.SecondsUntilDue());
  EXPECT_EQ(timer.fired, 1);
  Frames(1);
  EXPECT_EQ(world.SecondsUntilDue(), std::numeric_limits<double>::infinity())
      << "a timer that fired asks no more";
}

TEST_F(IdleTest, AComponentThatCannotStartYetDoesNotKeepTheWorldAwake) {
  eng::GameObject& line = world.CreateObject("line");
  auto& sprite = line.AddComponent<eng::SpriteRenderer>();
  sprite.SetEnabled(false);
  eng::GameObject& hidden = world.CreateObject("hidden");
  hidden.SetActive(false);
  hidden.AddComponent<eng::SpriteRenderer>();
  Frames(2);
  EXPECT_TRUE(world.IsIdle());
  sprite.SetEnabled(true);
  EXPECT_FALSE(world.IsIdle()) << "enabling it between frames wakes the world";
  Frames(1);
  EXPECT_FALSE(world.IsIdle());
  Frames(1);
  EXPECT_TRUE(world.IsIdle());
}

TEST_F(IdleTest, ChangesBetweenFramesWakeTheWorld) {
  eng::GameObject& box = world.CreateObject("box");
  Frames(2);
  ASSERT_TRUE(world.IsIdle());
  struct Case {
    const char* name;
    std::function<void()> change;
  } const cases[] = {
      {"a tween starts", [&] { world.tweens().MoveX(box, 3.0f, 0.05f); }},
      {"an object is created", [&] { world.CreateObject("new"); }},
      {"an object is switched off", [&] { box.SetActive(false); }},
      {"an object is switched on", [&] { box.SetActive(true); }},
      {"an object is destroyed", [&] { world.Destroy(*world.Find("new")); }},
      {"a service's callback notes a change", [&] { world.NoteStateChange(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_FALSE(world.IsIdle());
    Frames(10);
    EXPECT_TRUE(world.IsIdle());
  }
}

// The wake rule: a flag one component sets in its Update and another reads in its own. The
// reader updates first (it was created first), so it sees the flag only in the next frame.
class Flagger : public eng::ComponentOf<Flagger> {
 public:
  bool armed = false;
  bool flag = false;
  bool noteIt = true;

 protected:
  void Update() override {
    if (!armed || flag) return;
    flag = true;
    if (noteIt) world().NoteStateChange();
  }
};

class FlagReader : public eng::ComponentOf<FlagReader> {
 public:
  eng::Ref<Flagger> writer;
  int seen = 0;

 protected:
  void Update() override {
    if (const Flagger* w = writer.get(); w && w->flag && seen == 0) ++seen;
  }
};

TEST_F(IdleTest, AStateChangeInAnUpdateKeepsTheWorldAwakeUntilItsReaderHasRun) {
  for (const bool noted : {true, false}) {
    SCOPED_TRACE(noted ? "noted" : "not noted");
    eng::World w;
    FlagReader& reader = w.CreateObject("reader").AddComponent<FlagReader>();
    Flagger& writer = w.CreateObject("writer").AddComponent<Flagger>();
    writer.noteIt = noted;
    reader.writer = writer;
    for (int i = 0; i < 3; ++i) w.Frame(1.0 / 60.0);
    ASSERT_TRUE(w.IsIdle());
    writer.armed = true;  // set between frames without a change the world sees
    w.Frame(1.0 / 60.0);
    ASSERT_TRUE(writer.flag);
    EXPECT_EQ(reader.seen, 0) << "the reader ran before the writer";
    // A loop that sleeps while the world is idle would stop here unless the change was noted.
    EXPECT_EQ(w.IsIdle(), !noted);
    w.Frame(1.0 / 60.0);
    EXPECT_EQ(reader.seen, 1);
    w.Frame(1.0 / 60.0);
    EXPECT_TRUE(w.IsIdle()) << "at rest once the reader has seen it";
  }
}

}  // namespace
