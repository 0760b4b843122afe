// Scenes: background loading, objects that survive a load, and finding objects by name.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/game_object.h"
#include "engine/hook_trace.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace {

struct SceneTest : ::testing::Test {
  HookTrace trace;  // before the world: its destroy hooks still write here
  eng::World world;

  void SetUp() override {
    eng::SceneDef startup;
    startup.steps.push_back([this](eng::World& w) {
      w.CreateObject("Splash").AddComponent<Traced>(&trace, "splash");
      eng::GameObject& keeper = w.CreateObject("Keeper");
      keeper.AddComponent<Traced>(&trace, "keeper");
      w.CreateObject("KeeperChild", &keeper);
      w.DontDestroyOnLoad(keeper);
    });
    world.RegisterScene(0, std::move(startup));

    eng::SceneDef game;
    game.steps.push_back([](eng::World& w) { w.CreateObject("Camera"); });
    game.steps.push_back([this](eng::World& w) {
      eng::GameObject& manager = w.CreateObject("Game Manager");
      manager.AddComponent<Traced>(&trace, "manager");
      w.CreateObject("Sound", &manager).AddComponent<Traced>(&trace, "sound");
    });
    game.steps.push_back([](eng::World& w) { w.CreateObject("Canvas"); });
    world.RegisterScene(1, std::move(game));

    world.LoadScene(0);
    Frame();
    trace.clear();
  }
  void Frame() { world.Frame(1.0 / 60.0); }
};

TEST_F(SceneTest, BackgroundLoadRisesToNineTenthsOneStepPerFrameAndHoldsUntilAllowed) {
  std::shared_ptr<eng::SceneLoad> load = world.LoadSceneAsync(1);
  load->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(load->progress(), 0.0f);

  const float expected[] = {0.3f, 0.6f, 0.9f, 0.9f, 0.9f};
  for (float p : expected) {
    Frame();
    EXPECT_FLOAT_EQ(load->progress(), p);
    EXPECT_FALSE(load->IsDone());
  }
  // Built but not yet part of the game: nothing woke, nothing can be found.
  EXPECT_EQ(world.Find("Game Manager"), nullptr);
  EXPECT_NE(world.Find("Splash"), nullptr);
  EXPECT_EQ(trace,
            (HookTrace{"splash:update", "keeper:update", "splash:update", "keeper:update", "splash:update",
                       "keeper:update", "splash:update", "keeper:update", "splash:update", "keeper:update"}));
  trace.clear();

  load->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(load->IsDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(world.activeScene(), 1);
  // The old scene goes with its hooks; the new one wakes, children included.
  EXPECT_EQ(trace, (HookTrace{"splash:update", "keeper:update", "splash:disable", "splash:destroy",
                              "manager:awake", "manager:enable", "sound:awake", "sound:enable"}));
}

// A preparation started ahead is the one the load uses: the files are read once, and the load
// waits for it where it would have waited for its own; the next load prepares afresh.
TEST_F(SceneTest, APreparationStartedAheadIsTheOneTheLoadUses) {
  auto reads = std::make_shared<std::atomic<int>>(0);
  eng::SceneDef prepared;
  prepared.prepare = [reads] { ++*reads; };
  prepared.steps.push_back([](eng::World& w) { w.CreateObject("Prepared"); });
  world.RegisterScene(2, std::move(prepared));
  world.SetWaitForPreparation(true);

  world.PrepareSceneAhead(2);
  world.PrepareSceneAhead(2);  // already under way: not started twice
  std::shared_ptr<eng::SceneLoad> load = world.LoadSceneAsync(2);
  for (int f = 0; f < 3 && !load->IsDone(); ++f) Frame();
  EXPECT_TRUE(load->IsDone());
  EXPECT_NE(world.Find("Prepared"), nullptr);
  EXPECT_EQ(reads->load(), 1);

  world.LoadScene(2);
  EXPECT_EQ(reads->load(), 2);
  world.PrepareSceneAhead(2);
  world.LoadScene(2);  // at once: waits for the job ahead instead of reading again
  EXPECT_EQ(reads->load(), 3);
}

TEST_F(SceneTest, ObjectsKeptAcrossLoadsSurviveWithTheirChildren) {
  eng::ObjectRef splash = world.Find("Splash");
  eng::ObjectRef keeper = world.Find("Keeper");
  std::shared_ptr<eng::SceneLoad> load = world.LoadSceneAsync(1);
  while (!load->IsDone()) Frame();
  trace.clear();
  Frame();

  EXPECT_EQ(splash.get(), nullptr);
  ASSERT_NE(keeper.get(), nullptr);
  EXPECT_EQ(keeper->scene(), eng::kPersistentScene);
  EXPECT_NE(keeper->FindChild("KeeperChild"), nullptr);
  EXPECT_EQ(world.Find("Keeper"), keeper.get());
  EXPECT_NE(world.Find("Game Manager"), nullptr);
  EXPECT_EQ(trace,
            (HookTrace{"manager:start", "sound:start", "keeper:update", "manager:update", "sound:update"}));
}

TEST_F(SceneTest, LoadSceneAtOnceReplacesTheSceneInTheSameCall) {
  world.LoadScene(1);
  EXPECT_EQ(world.Find("Splash"), nullptr);
  EXPECT_NE(world.Find("Game Manager"), nullptr);
  EXPECT_NE(world.Find("Keeper"), nullptr);
  EXPECT_EQ(trace, (HookTrace{"splash:disable", "splash:destroy", "manager:awake", "manager:enable",
                              "sound:awake", "sound:enable"}));
}

TEST_F(SceneTest, AMissingSceneIndexIsLoggedAndChangesNothing) {
  eng::LogCapture log;
  std::shared_ptr<eng::SceneLoad> load = world.LoadSceneAsync(7);
  world.LoadScene(8);
  Frame();
  EXPECT_FALSE(load->IsDone());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no scene with index 7"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no scene with index 8"));
  EXPECT_EQ(world.activeScene(), 0);
  EXPECT_NE(world.Find("Splash"), nullptr);
}

// Where a load stands when LoadSceneAsync returns: files read ahead and done put it past its
// preparation and its first build step, so a one-step scene reads 0.9 at once; a reading still
// under way, or one the load starts itself, leaves it at 0 until the frame's end.
struct LoadStartCase {
  const char* label;
  int steps;
  bool readAhead;
  bool readingDone;
  float progress;  // right after LoadSceneAsync
};

TEST_F(SceneTest, ALoadStartsPastWhatWasReadAhead) {
  const LoadStartCase cases[] = {
      {"one step, read ahead and done", 1, true, true, 0.9f},
      {"three steps, read ahead and done", 3, true, true, 0.45f},
      {"read ahead, still reading", 1, true, false, 0.0f},
      {"not read ahead", 1, false, true, 0.0f},
  };
  int index = 10;
  for (const LoadStartCase& c : cases) {
    SCOPED_TRACE(c.label);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    if (!c.readingDone) continue;  // without threads a reading runs to its end when polled
#endif
    auto release = std::make_shared<std::atomic<bool>>(c.readingDone);
    eng::SceneDef scene;
    scene.prepare = [release] {
      while (!release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    ++index;
    const auto name = [index](int step) { return std::to_string(index) + " step " + std::to_string(step); };
    for (int i = 0; i < c.steps; ++i)
      scene.steps.push_back([name, i](eng::World& w) { w.CreateObject(name(i)); });
    world.RegisterScene(index, std::move(scene));
    // Waiting for the preparation makes "done" certain here; a reading that cannot end must
    // not be waited for.
    world.SetWaitForPreparation(c.readingDone);
    if (c.readAhead) world.PrepareSceneAhead(index);

    const int before = world.activeScene();
    std::shared_ptr<eng::SceneLoad> load = world.LoadSceneAsync(index);
    load->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(load->progress(), c.progress);
    EXPECT_EQ(world.activeScene(), before) << "nothing activates inside the call";
    EXPECT_EQ(world.Find(name(0)), nullptr) << "built objects are not in the game before activation";

    release->store(true);
    world.SetWaitForPreparation(true);
    load->allowSceneActivation = true;
    for (int f = 0; f < 8 && !load->IsDone(); ++f) Frame();
    ASSERT_TRUE(load->IsDone());
    EXPECT_EQ(world.activeScene(), index);
    for (int i = 0; i < c.steps; ++i) EXPECT_NE(world.Find(name(i)), nullptr);
  }
}
struct FindCase {
  const char* label;
  std::function<void(eng::World&, eng::GameObject& target, eng::GameObject& parent)> setup;
  bool found;
};

TEST(FindByName, SkipsObjectsThatAreNotActiveInALoadedScene) {
  const FindCase cases[] = {
      {"active", [](eng::World&, eng::GameObject&, eng::GameObject&) {}, true},
      {"switched off", [](eng::World&, eng::GameObject& t, eng::GameObject&) { t.SetActive(false); }, false},
      {"parent switched off", [](eng::World&, eng::GameObject&, eng::GameObject& p) { p.SetActive(false); },
       false},
      {"destroy requested", [](eng::World& w, eng::GameObject& t, eng::GameObject&) { w.Destroy(t); }, false},
      {"kept across loads",
       [](eng::World& w, eng::GameObject& t, eng::GameObject&) { w.DontDestroyOnLoad(t); }, true},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.label);
    eng::World world;
    eng::GameObject& parent = world.CreateObject("Parent");
    eng::GameObject& target = world.CreateObject("Target", &parent);
    c.setup(world, target, parent);
    EXPECT_EQ(world.Find("Target") != nullptr, c.found);
  }
}

TEST(FindByName, ReturnsTheFirstActiveOfTheNameAndNeverATemplate) {
  eng::World world;
  world.CreateTemplate("Target");
  eng::GameObject& off = world.CreateObject("Target");
  off.SetActive(false);
  eng::GameObject& on = world.CreateObject("Target");
  world.CreateObject("Target");
  EXPECT_EQ(world.Find("Target"), &on);
  EXPECT_EQ(world.Find("target"), nullptr);
}

}  // namespace
