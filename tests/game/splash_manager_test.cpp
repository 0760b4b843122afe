// The splash loader's activation rule against the engine's background scene load.
#include "level/splash_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/game_object.h"
#include "engine/world.h"
#include "level/loading_bar.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Loaded : eng::ComponentOf<Loaded> {};

class Splash : public testing::Test {
 protected:
  // Scene 0 holds the loader; scene 1 has `steps` build steps (and a preparation when given).
  void Open(int steps, std::function<void()> prepare = {}) {
    eng::SceneDef game;
    game.prepare = std::move(prepare);
    for (int i = 0; i < steps; ++i) {
      game.steps.push_back([](eng::World& w) { w.CreateObject("piece").AddComponent<Loaded>(); });
    }
    world.RegisterScene(1, std::move(game));
    eng::SceneDef startup;
    startup.steps.push_back(
        [this](eng::World& w) { splash = &w.CreateObject("Splash").AddComponent<SplashManager>(); });
    world.RegisterScene(0, std::move(startup));
    world.LoadScene(0);
  }

  eng::World world;
  SplashManager* splash = nullptr;
};

TEST_F(Splash, ActivationIsNeverAllowedBelowNineTenthsAndAllowedInTheFrameItIsReached) {
  Open(4);
  // The loader looks at the progress in the frame's routine step; the load takes its steps at
  // the end of the frame. So in each frame the loader sees the progress the last frame left.
  bool activated = false;
  for (int frame = 0; frame < 120 && !activated; ++frame) {
    const float seen = splash->Progress();
    world.Frame(kFrame);
    activated = world.activeScene() == 1;
    if (!activated) {
      EXPECT_EQ(splash->ActivationAllowed(), seen >= 0.9f) << "frame " << frame << " saw " << seen;
    } else {
      EXPECT_GE(seen, 0.9f) << "activated before the load was ready";
    }
  }
  ASSERT_TRUE(activated);
  EXPECT_EQ(world.FindObjectsOfType<Loaded>().size(), 4u);
  EXPECT_EQ(world.Find("Splash"), nullptr) << "the start-up scene ends with the activation";
}

TEST_F(Splash, WaitsAQuarterSecondBeforeLoading) {
  Open(1);
  int frames = 0;
  while (splash->Progress() == 0.0f && !splash->ActivationAllowed() && frames < 60) {
    world.Frame(kFrame);
    ++frames;
  }
  EXPECT_NEAR(world.time(), 0.25, 1.5 * kFrame);
}

TEST_F(Splash, ALoadDoneInItsFirstFrameIsAllowedToActivateInThatFrame) {
  Open(0);
  // The splash ends with its scene at the end of the frame that activates the next one, so the
  // scene index is watched, not the splash (which that frame destroys).
  while (world.activeScene() != 1 && world.time() < 1.0) world.Frame(kFrame);
  // Allowed at 0.25 s, and the activation happened at the end of that same frame.
  EXPECT_EQ(world.activeScene(), 1);
  EXPECT_NEAR(world.time(), 0.25, 1.5 * kFrame);
}

TEST_F(Splash, TheStartUpSceneKeepsRunningWhileThePreparationReads) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  GTEST_SKIP() << "a build without threads prepares on the main thread";
#endif
  std::atomic<bool> release{false};
  Open(2, [&release] {
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  for (int i = 0; i < 60; ++i) world.Frame(kFrame);
  EXPECT_EQ(world.activeScene(), 0);
  EXPECT_FALSE(splash->ActivationAllowed());
  EXPECT_LT(splash->Progress(), 0.9f);
  release = true;
  for (int i = 0; i < 600 && world.activeScene() == 0; ++i) {
    world.Frame(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(world.activeScene(), 1);
  EXPECT_EQ(world.FindObjectsOfType<Loaded>().size(), 2u);
}

TEST_F(Splash, TheLoadingBarFollowsTheProgressAndNeverShrinks) {
  Open(3);
  LoadingBar& bar = world.CreateObject("Bar").AddComponent<LoadingBar>();
  bar.splash = *splash;
  float last = 0.0f;
  int moves = 0;
  while (world.time() < 2.0) {
    const float seen = splash->Progress();
    world.Frame(kFrame);
    if (world.activeScene() != 0) break;  // the bar ended with its scene
    EXPECT_GE(bar.Shown(), last);
    EXPECT_NEAR(bar.Shown(), std::min(1.0f, seen / 0.9f), 1e-5f);
    moves += bar.Shown() > last ? 1 : 0;
    last = bar.Shown();
  }
  // One move per build step; the last, to full, comes in the frame the game scene replaces it.
  EXPECT_EQ(moves, 2);
}

}  // namespace

namespace {

TEST_F(Splash, TheLoadingBarCarriesOnFromWhatTheHostsScreenShowed) {
  Open(3);
  LoadingBar& bar = world.CreateObject("Bar").AddComponent<LoadingBar>();
  bar.splash = *splash;
  bar.carriedOver = 0.8f;
  world.Frame(kFrame);
  EXPECT_NEAR(bar.Shown(), 0.8f, 1e-5f) << "the first frame shows the host's share, not an empty bar";
  while (world.time() < 2.0 && world.activeScene() == 0) {
    const float seen = splash->Progress();
    world.Frame(kFrame);
    if (world.activeScene() != 0) break;
    EXPECT_NEAR(bar.Shown(), 0.8f + 0.2f * std::min(1.0f, seen / 0.9f), 1e-5f);
  }
}

}  // namespace
