// Particle bursts: seeded repeatability, flight under gravity, the end of the burst, and the
// draws they add to the render list.
#include "engine/particle_burst.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render_list.h"
#include "engine/sprite.h"
#include "engine/world.h"

namespace {

struct BurstScene {
  eng::World world;
  eng::ParticleBurst& burst = MakeBurst();

  eng::ParticleBurst& MakeBurst() {
    eng::GameObject& o = world.CreateObject("Confetti");
    o.transform().SetPosition({1.0f, 2.0f, 0.0f});
    auto& b = o.AddComponent<eng::ParticleBurst>();
    b.count = 30;
    return b;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
  }
};

// Positions after playing a burst under `seed` and flying for a few frames.
std::vector<glm::vec3> Flight(uint64_t seed) {
  BurstScene s;
  s.Frames(1);
  eng::SeedRandom(seed);
  s.burst.Play();
  s.Frames(20);
  std::vector<glm::vec3> positions;
  for (const auto& p : s.burst.particles()) positions.push_back(p.position);
  return positions;
}

TEST(ParticleBurst, TheSameSeedThrowsTheSameConfetti) {
  const std::vector<glm::vec3> first = Flight(42);
  ASSERT_EQ(first.size(), 30u);
  EXPECT_EQ(Flight(42), first);
  EXPECT_NE(Flight(43), first);
}

TEST(ParticleBurst, ParticlesRiseThenFallAndAllEndWithinTheirLifetime) {
  BurstScene s;
  s.burst.lifetimeMin = 0.5f;
  s.burst.lifetimeMax = 1.0f;
  s.Frames(1);
  s.burst.Play();
  ASSERT_TRUE(s.burst.IsPlaying());
  s.Frames(3);
  for (const auto& p : s.burst.particles()) {
    EXPECT_GT(p.position.y, 2.0f) << "launched upwards";
    EXPECT_NE(p.rotation, 0.0f);
  }
  s.Frames(25);  // about 0.47 s: still flying, speeds up to 9 against gravity 9 ...
  ASSERT_TRUE(s.burst.IsPlaying());
  s.Frames(40);  // ... and past the longest lifetime
  EXPECT_FALSE(s.burst.IsPlaying());

  eng::RenderList list;
  eng::BuildWorldDraws(s.world, list);
  eng::AppendParticleDraws(s.world, list);
  EXPECT_TRUE(list.world.empty()) << "an ended burst draws nothing";
}

TEST(ParticleBurst, FallingParticlesGainDownwardSpeed) {
  BurstScene s;
  s.Frames(1);
  s.burst.Play();
  s.Frames(60);  // one second: every launch speed (at most 9) has been cancelled by gravity 9
  ASSERT_TRUE(s.burst.IsPlaying());
  for (const auto& p : s.burst.particles()) EXPECT_LT(p.velocity.y, 0.0f);
}

TEST(ParticleBurst, DrawsAreOverlaySpritesMergedIntoTheSortedWorldDraws) {
  BurstScene s;
  auto sprite = eng::MakeRectSprite("", {1.0f, 1.0f});
  const auto addSprite = [&](const char* name, const char* layer, int order) {
    auto& r = s.world.CreateObject(name).AddComponent<eng::SpriteRenderer>();
    r.sprite = sprite;
    r.SetSortingLayer(layer);
    r.SetSortingOrder(order);
  };
  addSprite("Paper", "Paper", 100);
  addSprite("Banner", "Overlay", 5);
  s.burst.sortingOrder = 1;
  s.burst.colors = {{1.0f, 0.0f, 0.0f, 1.0f}};
  s.Frames(1);
  s.burst.Play();
  s.Frames(1);

  eng::RenderList list;
  eng::BuildWorldDraws(s.world, list);
  eng::AppendParticleDraws(s.world, list);
  ASSERT_EQ(list.world.size(), 32u);
  const int overlay = s.world.sortingLayers().IdOf("Overlay");
  EXPECT_EQ(list.world.front().sort.layer, s.world.sortingLayers().IdOf("Paper"));
  EXPECT_EQ(list.world.back().sort, (eng::SortKey{overlay, 5})) << "the banner stays above the confetti";
  for (size_t i = 1; i + 1 < list.world.size(); ++i) {
    const eng::WorldDraw& d = list.world[i];
    EXPECT_EQ(d.sort, (eng::SortKey{overlay, 1}));
    EXPECT_EQ(d.color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // The unit quad is scaled to the particle's size and placed at its position.
    const glm::vec4 centre = d.model * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(glm::length(glm::vec3(d.model[0])), s.burst.particles()[i - 1].size.x, 1e-4f);
    EXPECT_NEAR(centre.x, s.burst.particles()[i - 1].position.x, 1e-4f);
  }
}

TEST(ParticleBurst, ANegativeCountLogsAnErrorAndEmitsNothing) {
  BurstScene s;
  s.burst.count = -5;
  eng::LogCapture capture;
  s.burst.Play();
  EXPECT_FALSE(s.burst.IsPlaying());
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "Confetti"));
}

}  // namespace
