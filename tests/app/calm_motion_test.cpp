// Calmer motion on the whole game: a won level plays its end sequence with no confetti and the
// picture set at its place at once, and moves on to the next level on the very frame it does
// with full motion.
#include <gtest/gtest.h>

#include "app/game_fixture.h"
#include "engine/particle_burst.h"
#include "level/level_framing.h"
#include "settings/player_options.h"

namespace {

struct EndSequence {
  int framesToNextLevel = -1;
  bool confettiFlew = false;
  bool pictureShown = false;              // the finished picture is on the screen then
  float pictureOffAfterTwoFrames = 0.0f;  // how far the picture is from its place then
};

EndSequence WinLevelOne(bool calm) {
  eng::MemoryPreferences prefs;
  prefs.SetInt(PlayerOptions::REDUCE_MOTION_KEY, calm ? 1 : 0);
  game_test::Game game(prefs, game_test::kContent, [](app::GameComposition& c) { c.startServices = false; });
  EndSequence out;
  if (!game.RunUntilPlaying() || !game.PlaySolution()) return out;
  GameController* c = game.controller();
  if (game.RunUntil([c] { return c->IsPassed(); }, 60) < 0) return out;
  game.Run(3);
  eng::ParticleBurst* confetti = game.Get<eng::ParticleBurst>();
  out.confettiFlew = confetti && confetti->IsPlaying();
  // The copy of the picture that flies to its place.
  if (const eng::GameObject* clone = game.manager()->ImageClone()) {
    out.pictureShown = clone->activeInHierarchy();
    out.pictureOffAfterTwoFrames =
        glm::distance(glm::vec2(clone->transform().position()), LevelFraming::FINISH_POSITION);
  }
  out.framesToNextLevel =
      3 + game.RunUntil([&] { return game.manager() && game.manager()->CurrentLevel() == 2; }, 400);
  return out;
}

TEST(CalmMotion, NoConfettiThePictureInPlaceAtOnceAndTheSameTiming) {
  const EndSequence full = WinLevelOne(false);
  const EndSequence calm = WinLevelOne(true);
  ASSERT_GT(full.framesToNextLevel, 3);
  EXPECT_TRUE(full.confettiFlew);
  EXPECT_FALSE(calm.confettiFlew);
  EXPECT_TRUE(full.pictureShown);
  EXPECT_TRUE(calm.pictureShown) << "calmer motion sets the picture in place; it does not leave it out";
  EXPECT_GT(full.pictureOffAfterTwoFrames, 0.01f) << "with full motion the picture is still on its way";
  EXPECT_LT(calm.pictureOffAfterTwoFrames, 1e-4f);
  EXPECT_EQ(calm.framesToNextLevel, full.framesToNextLevel) << "every timing is kept";
}

}  // namespace
