// The whole game at rest is idle: composed as the entry points compose it (start-up scene, game
// scene with its buttons, progress bar, shop, sidebar and popups, the outside services), a fresh
// install with music off stops all per-frame work a few frames after its level is in play, and
// while it rests it builds and draws nothing. A press, a tween and a timed wait of the services
// each wake it. With music playing, the sidebar's bars step at a bounded rate and the loop may
// sleep between their steps.
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "app/game_fixture.h"
#include "engine/audio_mixer.h"
#include "engine/tween.h"
#include "shop/spectrum_indicator.h"

namespace {

constexpr int kFramesToRest = 4;

// Frames until the world is idle; -1 when it did not rest within `limit`.
int FramesUntilIdle(game_test::Game& game, int limit) {
  for (int f = 1; f <= limit; ++f) {
    game.platform().StepFrame();
    if (game.world().IsIdle()) return f;
  }
  return -1;
}

class WholeGameIdle : public testing::Test {
 protected:
  void SetUp() override { prefs.SetInt("MusicEnable", 0); }
  eng::MemoryPreferences prefs;
};

TEST_F(WholeGameIdle, AtRestItBuildsAndDrawsNothingAndSleepsUntilTheServicesAreDue) {
  game_test::Game game(prefs);
  ASSERT_TRUE(game.RunUntilPlaying());
  eng::World& world = game.world();
  const int rested = FramesUntilIdle(game, kFramesToRest);
  EXPECT_GE(rested, 1) << "the game in play did not rest within " << kFramesToRest << " frames";

  // The services' first loads are in flight: the loop sleeps toward them, it does not spin.
  int awake = 0;
  int frames = 0;
  while (world.SecondsUntilDue() != std::numeric_limits<double>::infinity() && frames < 1200) {
    if (world.IsIdle()) {
      EXPECT_GT(game.platform().driver().IdleWait(), 0.0) << "a timed sleep, frame " << frames;
    }
    game.platform().StepFrame();
    ++frames;
    if (!world.IsIdle()) ++awake;
  }
  ASSERT_LT(frames, 1200) << "the services never stopped waiting on time";
  EXPECT_LE(awake, frames / 4) << "the services' waits kept the world awake for " << awake << " of " << frames
                               << " frames";
  ASSERT_GE(FramesUntilIdle(game, kFramesToRest), 0);

  const uint64_t built = game.platform().driver().listsBuilt();
  const uint64_t drawn = game.platform().framesPresented();
  for (int f = 0; f < 30; ++f) {
    game.platform().StepFrame();
    EXPECT_TRUE(world.IsIdle()) << "frame " << f;
  }
  EXPECT_EQ(game.platform().driver().listsBuilt(), built);
  EXPECT_EQ(game.platform().framesPresented(), drawn);
  EXPECT_EQ(game.platform().driver().IdleWait(), -1.0) << "nothing is due: sleep until an event";
}

TEST_F(WholeGameIdle, APressAndATweenWakeIt) {
  game_test::Game game(prefs);
  ASSERT_TRUE(game.RunUntilPlaying());
  eng::World& world = game.world();
  ASSERT_GE(game.RunUntil([&] { return world.IsIdle(); }, 600), 0);

  // The sound switch: its press and its new icon are drawn.
  eng::Button* sound = nullptr;
  for (eng::Button* b : world.FindObjectsOfType<eng::Button>()) {
    if (b->gameObject().name() == "Sound Button") sound = b;
  }
  ASSERT_NE(sound, nullptr);
  const uint64_t drawn = game.platform().framesPresented();
  game.Tap(*sound);
  EXPECT_FALSE(world.IsIdle()) << "the press frame is awake";
  EXPECT_GT(game.platform().framesPresented(), drawn) << "the switched icon is drawn";
  EXPECT_GE(FramesUntilIdle(game, kFramesToRest), 1);

  // A tween moves the level's paper until it ends, then the game rests again.
  eng::GameObject* paper = game.manager()->Level();
  ASSERT_NE(paper, nullptr);
  world.tweens().MoveX(*paper, paper->transform().position().x + 0.5f, 0.25f);
  EXPECT_FALSE(world.IsIdle());
  const uint64_t before = game.platform().framesPresented();
  for (int f = 0; f < 10; ++f) {
    game.platform().StepFrame();
    EXPECT_FALSE(world.IsIdle()) << "awake while the tween runs, frame " << f;
  }
  EXPECT_GE(game.platform().framesPresented(), before + 9) << "the moving paper is drawn";
  ASSERT_GE(game.RunUntil([&] { return world.IsIdle(); }, 60), 0) << "at rest after the tween";
}

// The game in play with music on; each frame is stepped after an audio callback's pull, as the
// desktop's audio device pulls.
class WholeGameWithMusic : public WholeGameIdle {
 protected:
  void SetUp() override {
    prefs.SetInt("MusicEnable", 1);
    game.emplace(prefs);
    ASSERT_TRUE(game->RunUntilPlaying());
    spectrum = game->world().FindObjectOfType<SpectrumIndicator>();
    ASSERT_NE(spectrum, nullptr);
  }
  void StepWithAudio() {
    eng::DefaultMixer().Mix(out.data(), 800);
    game->platform().StepFrame();
  }
  // Steps `frames` frames: the loop may sleep between the bars' steps (at least a third of the
  // frames rest), and never longer than a step of the bars at `stepsPerSecond`.
  void ExpectSleepsWithinAStep(int frames, double stepsPerSecond) {
    int idleFrames = 0;
    for (int f = 0; f < frames; ++f) {
      StepWithAudio();
      if (!game->world().IsIdle()) continue;
      ++idleFrames;
      EXPECT_LE(game->platform().driver().IdleWait(), 1.0 / stepsPerSecond + 1e-9);
    }
    EXPECT_GE(idleFrames, frames / 3) << "the loop may sleep between the bars' steps";
  }

  std::optional<game_test::Game> game;
  const SpectrumIndicator* spectrum = nullptr;
  std::vector<float> out = std::vector<float>(2 * 800);
};

TEST_F(WholeGameWithMusic, TheBarsStepAtABoundedRateAndTheLoopSleepsBetween) {
  eng::World& world = game->world();
  // Let the services' first loads end, so that only the music is left.
  ASSERT_GE(game->RunUntil([&] { return world.SecondsUntilDue() == std::numeric_limits<double>::infinity(); },
                           1200),
            0);

  int idleFrames = 0;
  const uint64_t drawn = game->platform().framesPresented();
  constexpr int kFrames = 120;  // two seconds
  for (int f = 0; f < kFrames; ++f) {
    StepWithAudio();
    if (world.IsIdle()) {
      ++idleFrames;
      const double wait = game->platform().driver().IdleWait();
      EXPECT_GT(wait, 0.0);
      EXPECT_LE(wait, 1.0 / spectrum->StepsPerSecond() + 1e-9);
    }
  }
  EXPECT_GT(spectrum->BarScale(0), SpectrumIndicator::REST_SCALE) << "the bars follow the music";
  const double steps = kFrames / 60.0 * SpectrumIndicator::STEPS_PER_SECOND;
  EXPECT_LE(game->platform().framesPresented() - drawn, static_cast<uint64_t>(steps) + 2)
      << "drawn once a step at most";
  EXPECT_GE(idleFrames, kFrames / 3) << "the loop may sleep between the bars' steps";
}

// Left alone with music on, the bars step at the calm rate, still from what the mixer hands
// out; a key brings the full rate back at once.
TEST_F(WholeGameWithMusic, WithoutInputTheBarsStepCalmlyAndStillFollowTheMixer) {
  // Frames of 1/60 s; how many were drawn.
  auto play = [&](double seconds) {
    const uint64_t before = game->platform().framesPresented();
    for (int f = 0; f < static_cast<int>(seconds * 60.0 + 0.5); ++f) StepWithAudio();
    return static_cast<double>(game->platform().framesPresented() - before);
  };
  play(SpectrumIndicator::CALM_AFTER_SECONDS + 1.0);
  EXPECT_EQ(spectrum->StepsPerSecond(), SpectrumIndicator::CALM_STEPS_PER_SECOND);
  // Only a step draws a frame, and the bars stand where the music's level puts them.
  const double calmFrames = play(4.0);
  EXPECT_LE(calmFrames, 4.0 * SpectrumIndicator::CALM_STEPS_PER_SECOND + 1.0);
  EXPECT_GE(calmFrames, 2.0) << "the bars still move with the music";
  EXPECT_GT(spectrum->BarScale(0), SpectrumIndicator::REST_SCALE) << "the bars still show the music";
  // The world sleeps up to a calm step between them, never longer.
  ExpectSleepsWithinAStep(30, SpectrumIndicator::CALM_STEPS_PER_SECOND);
  game->Key(eng::Key::Unknown);
  EXPECT_EQ(spectrum->StepsPerSecond(), SpectrumIndicator::STEPS_PER_SECOND);
  ExpectSleepsWithinAStep(30, SpectrumIndicator::STEPS_PER_SECOND);
}

}  // namespace
