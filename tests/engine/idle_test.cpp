// The frame loop reports idle only when the next frame would change nothing, so a platform can
// sleep until the next event without freezing an animation half way.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/particle_burst.h"
#include "engine/world.h"

namespace {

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

}  // namespace
