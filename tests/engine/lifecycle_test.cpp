// Component hooks, frame by frame: when each one runs and in which order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/hook_trace.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs a callback from its Update, for things that must happen inside the frame.
class Actor : public eng::ComponentOf<Actor> {
 public:
  // An empty function is skipped, so an Actor can be created and started before its test gives it
  // something to do.
  std::function<void(Actor&)> onUpdate;

 protected:
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
};

struct LifecycleTest : ::testing::Test {
  HookTrace trace;  // before the world: its destroy hooks still write here
  eng::World world;

  // Every component added here writes to the one shared list, so hooks of different objects can be
  // compared in order; the tag tells them apart.
  Traced& AddTraced(eng::GameObject& object, const char* tag) {
    return object.AddComponent<Traced>(&trace, tag);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceThenStartBeforeTheFirstUpdate) {
  AddTraced(world.CreateObject("a"), "a");
  // Compared before any frame has run, which shows that both hooks came from AddComponent itself
  // and not from the frame loop.
  EXPECT_EQ(trace, (HookTrace{"a:awake", "a:enable"}));
  Frames(2);
  EXPECT_EQ(trace, (HookTrace{"a:awake", "a:enable", "a:start", "a:update", "a:update"}));
}

TEST_F(LifecycleTest, SetActiveOnAParentDisablesAndReenablesTheSubtree) {
  eng::GameObject& parent = world.CreateObject("parent");
  eng::GameObject& child = world.CreateObject("child", &parent);
  Traced& c = AddTraced(child, "c");
  Frames(1);
  // Drops awake, enable, start and the first update, so the later comparisons show only what the
  // switching causes. The updates counter is not reset and stays at 1.
  trace.clear();

  parent.SetActive(false);
  EXPECT_EQ(trace, (HookTrace{"c:disable"}));
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  Frames(2);
  EXPECT_EQ(c.updates, 1) << "no update while the parent is inactive";

  parent.SetActive(true);
  Frames(1);
  // Awake and Start are once-only; only enable comes back.
  EXPECT_EQ(trace, (HookTrace{"c:disable", "c:enable", "c:update"}));
}

// No frame runs here, so the expected trace has no start or update. Switching the parent adds
// nothing: the child's own flag already keeps it inactive, so it is neither disabled twice nor
// enabled again.
TEST_F(LifecycleTest, AChildSwitchedOffStaysOffWhenItsParentComesBack) {
  eng::GameObject& parent = world.CreateObject("parent");
  eng::GameObject& child = world.CreateObject("child", &parent);
  AddTraced(child, "c");
  child.SetActive(false);
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_EQ(trace, (HookTrace{"c:awake", "c:enable", "c:disable"}));
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsEnabled) {
  Traced& a = AddTraced(world.CreateObject("a"), "a");
  // AddComponent has already enabled the component, hence the enable and disable pair in the
  // trace. The pending start survives the two frames and runs in the first frame after enabling.
  a.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(trace, (HookTrace{"a:awake", "a:enable", "a:disable"}));
  a.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(trace, (HookTrace{"a:awake", "a:enable", "a:disable", "a:enable", "a:start", "a:update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameWithDisableThenDestroy) {
  eng::GameObject& victim = world.CreateObject("victim");
  AddTraced(victim, "v");
  AddTraced(world.CreateObject("child", &victim), "c");
  // The plain reference dangles once the frame has destroyed the object, so the check after the
  // frame has to go through this handle, which then reads null.
  eng::ObjectRef victimRef = victim;
  bool seenDuringFrame = false;
  Actor& killer = world.CreateObject("killer").AddComponent<Actor>();
  // Created after the killer and so updated after it: when the watcher looks, Destroy has already
  // been called in the same frame.
  Actor& watcher = world.CreateObject("watcher").AddComponent<Actor>();
  Frames(1);
  trace.clear();
  killer.onUpdate = [&](Actor&) { world.Destroy(victim); };
  watcher.onUpdate = [&](Actor&) { seenDuringFrame = victimRef.get() != nullptr; };

  Frames(1);
  EXPECT_TRUE(seenDuringFrame) << "the object lives until the end of the frame";
  EXPECT_EQ(victimRef.get(), nullptr);
  // The victim updated before the killer ran; the hooks come last, parent before child.
  EXPECT_EQ(trace, (HookTrace{"v:update", "c:update", "v:disable", "v:destroy", "c:disable", "c:destroy"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
  eng::GameObject& object = world.CreateObject("o");
  Traced& gone = AddTraced(object, "gone");
  Traced& kept = AddTraced(object, "kept");
  Frames(1);
  trace.clear();
  world.Destroy(gone);
  Frames(1);
  // Destroyed between frames, the component gets no further update, although its disable and
  // destroy hooks wait for the end of the next frame.
  EXPECT_EQ(trace, (HookTrace{"kept:update", "gone:disable", "gone:destroy"}));
  EXPECT_EQ(object.GetComponent<Traced>(), &kept);
}

TEST_F(LifecycleTest, ComponentsOfAnInactiveObjectWakeOnItsFirstActivation) {
  eng::GameObject& panel = world.CreateObject("panel");
  // Must come before the components are added, because on an active object Awake would run inside
  // AddComponent. The child's own flag stays on; it is inactive only through its parent.
  panel.SetActive(false);
  AddTraced(panel, "p");
  AddTraced(world.CreateObject("child", &panel), "c");
  Frames(2);
  EXPECT_TRUE(trace.empty());

  panel.SetActive(true);
  EXPECT_EQ(trace, (HookTrace{"p:awake", "p:enable", "c:awake", "c:enable"}));
  Frames(1);
  // Starts of all waiting components come before the first update of any, rather than start and
  // update for each component in turn.
  EXPECT_EQ(trace, (HookTrace{"p:awake", "p:enable", "c:awake", "c:enable", "p:start", "c:start", "p:update",
                              "c:update"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsInTheNextFrame) {
  Actor& spawner = world.CreateObject("spawner").AddComponent<Actor>();
  spawner.onUpdate = [&](Actor& self) {
    self.onUpdate = nullptr;
    AddTraced(self.gameObject(), "new");
    trace.push_back("spawned");
  };
  Frames(1);
  EXPECT_EQ(trace, (HookTrace{"new:awake", "new:enable", "spawned"}));
  Frames(1);
  EXPECT_EQ(trace, (HookTrace{"new:awake", "new:enable", "spawned", "new:start", "new:update"}));
}

// An update that changes which components update: the later ones in the same frame see the
// change at once, whatever the world had listed at the start of the frame.
TEST_F(LifecycleTest, AnUpdateChangesWhoUpdatesLaterInTheSameFrame) {
  struct Case {
    const char* name;
    // Set only for the enabling case, where switching on would otherwise change nothing.
    bool laterStartsDisabled;
    std::function<void(eng::World&, Traced& before, Traced& after)> act;
    HookTrace updates;  // the updates of the frame of the change
  };
  const std::vector<Case> cases = {
      {"nothing", false, [](eng::World&, Traced&, Traced&) {}, {"before:update", "after:update"}},
      {"disable the later one",
       false,
       [](eng::World&, Traced&, Traced& after) { after.SetEnabled(false); },
       {"before:update"}},
      {"enable the later one",
       true,
       [](eng::World&, Traced&, Traced& after) { after.SetEnabled(true); },
       {"before:update", "after:update"}},
      {"switch the later one's object off",
       false,
       [](eng::World&, Traced&, Traced& after) { after.gameObject().SetActive(false); },
       {"before:update"}},
      {"destroy the later one",
       false,
       [](eng::World& w, Traced&, Traced& after) { w.Destroy(after); },
       {"before:update"}},
      {"disable the earlier one",
       false,
       [](eng::World&, Traced& before, Traced&) { before.SetEnabled(false); },
       {"before:update", "after:update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the world so that it outlives it: the destroy hooks run while the world ends
    // and still write here.
    HookTrace hooks;
    eng::World w;
    Traced& before = w.CreateObject("before").AddComponent<Traced>(&hooks, "before");
    // Created between the two traced components, so its action runs after the first has updated
    // and before the second is reached. That is why disabling the earlier one still leaves both
    // updates in the list.
    Actor& actor = w.CreateObject("actor").AddComponent<Actor>();
    Traced& after = w.CreateObject("after").AddComponent<Traced>(&hooks, "after");
    w.Frame(kFrame);  // starts all three
    // Done after the first frame, so Start is already behind it and enabling it later tests the
    // update alone.
    if (c.laterStartsDisabled) after.SetEnabled(false);
    w.Frame(kFrame);
    w.Frame(kFrame);  // nothing changed in this one: the next frame starts on the listed path
    bool acted = false;
    actor.onUpdate = [&](Actor&) {
      if (acted) return;
      acted = true;
      c.act(w, before, after);
    };
    hooks.clear();
    w.Frame(kFrame);
    HookTrace updates;
    for (const std::string& h : hooks) {
      // Drops the enable, disable and destroy hooks the action itself causes: "before:update",
      // "after:disable" is compared as just "before:update".
      if (h.find(":update") != std::string::npos) updates.push_back(h);
    }
    EXPECT_EQ(updates, c.updates);
  }
}

TEST_F(LifecycleTest, QuitNotifiesWokenComponentsOnly) {
  AddTraced(world.CreateObject("a"), "a");
  eng::GameObject& never = world.CreateObject("never");
  never.SetActive(false);
  AddTraced(never, "never");  // never woken
  AddTraced(world.CreateTemplate("template"), "template");
  trace.clear();

  // No frame has run, so "a" is awake but not started; being awake is enough to be told of the
  // quit.
  world.Quit();
  EXPECT_TRUE(world.quitRequested());
  EXPECT_EQ(trace, (HookTrace{"a:quit"}));
}

}  // namespace

namespace {

// The worlds are held by pointer so that they can end in a chosen order. Ending one that is not
// the newest must leave the current world alone, and ending the last must leave null rather than a
// stale pointer.
TEST(CurrentWorld, IsTheNewestLiveWorldWhateverOrderWorldsEndIn) {
  auto older = std::make_unique<eng::World>();
  auto newer = std::make_unique<eng::World>();
  EXPECT_EQ(eng::World::Current(), newer.get());
  older.reset();
  EXPECT_EQ(eng::World::Current(), newer.get());
  auto newest = std::make_unique<eng::World>();
  newer.reset();
  EXPECT_EQ(eng::World::Current(), newest.get());
  newest.reset();
  EXPECT_EQ(eng::World::Current(), nullptr);
}

}  // namespace
