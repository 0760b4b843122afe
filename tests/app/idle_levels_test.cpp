// A level at rest is idle: composed as the game composes it, every shipped level stops all
// per-frame work within a few frames of the last motion (no render list built, nothing drawn),
// and a press wakes it for as long as the fold moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/compose_game.h"
#include "engine/hit_area.h"
#include "engine/memory_preferences.h"
#include "engine/world.h"
#include "fold/game_controller.h"
#include "fold/part.h"
#include "platform/headless/headless_platform.h"
#include "services/recording_haptics.h"
#include "services/recording_url_opener.h"
#include "services/switchable_reachability.h"

namespace {

const std::string kContent = std::string(CREASELY_SOURCE_DIR) + "/content";
constexpr uint64_t kFramesToRest = 4;

int ShippedLevelCount() {
  int n = 0;
  while (std::filesystem::exists(kContent + "/levels/lv" + std::to_string(n + 1) + ".json")) ++n;
  return n;
}

struct Game {
  eng::World world;
  eng::MemoryPreferences preferences;
  services::SwitchableReachability reachability;
  services::RecordingUrlOpener opener;
  services::RecordingHaptics haptics;
  std::unique_ptr<app::ComposedGame> game;
  std::unique_ptr<eng::HeadlessPlatform> platform;
  explicit Game(int level) {
    app::GameComposition c;
    c.world = &world;
    c.preferences = &preferences;
    c.contentRoot = kContent;
    c.levelNumber = level;
    // The level alone: the outside services' own timers (ad loads, retries) wake the world as
    // they fall due, which the services' tests cover.
    c.startServices = false;
    c.services = {&reachability, &opener, &haptics};
    game = std::make_unique<app::ComposedGame>(app::ComposeGame(c));
    platform = std::make_unique<eng::HeadlessPlatform>(world);
  }
  // Frames until the world is idle; how many it took (more than `limit`: it never rested).
  uint64_t FramesUntilIdle(uint64_t limit) {
    for (uint64_t f = 1; f <= limit; ++f) {
      platform->StepFrame();
      if (world.IsIdle()) return f;
    }
    return limit + 1;
  }
};

TEST(IdleLevels, EveryShippedLevelAtRestIsIdleAndBuildsNothing) {
  const int count = ShippedLevelCount();
  ASSERT_GE(count, 1);
  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    Game g(n);
    ASSERT_TRUE(g.game->levelOpened);
    EXPECT_LE(g.FramesUntilIdle(kFramesToRest), kFramesToRest);
    const uint64_t built = g.platform->driver().listsBuilt();
    const uint64_t drawn = g.platform->framesPresented();
    g.platform->RunFrames(30);
    EXPECT_TRUE(g.world.IsIdle());
    EXPECT_EQ(g.platform->driver().listsBuilt(), built);
    EXPECT_EQ(g.platform->framesPresented(), drawn);
    // Asleep: until an event, or until the answer of an ad load the services started is due.
    const double wait = g.platform->driver().IdleWait();
    EXPECT_TRUE(wait < 0.0 || wait > 0.1) << wait;
  }
}

TEST(IdleLevels, APressWakesTheLevelUntilItsFoldHasEnded) {
  Game g(1);
  ASSERT_LE(g.FramesUntilIdle(kFramesToRest), kFramesToRest);
  GameController* controller = g.world.FindObjectOfType<GameController>();
  ASSERT_NE(controller, nullptr);
  // Press each part's centre until one starts a fold.
  bool folding = false;
  for (Part* part : g.world.FindObjectsOfType<Part>()) {
    const auto* area = part->gameObject().GetComponent<eng::PolygonHitArea>();
    if (!area || area->points.empty()) continue;
    glm::vec2 centre{0.0f};
    for (const glm::vec2 p : area->points) centre += p / static_cast<float>(area->points.size());
    const glm::vec3 world = part->transform().TransformPoint({centre, 0.0f});
    g.platform->TapNow(g.world.camera().WorldToScreen({world.x, world.y}));
    g.platform->StepFrame();
    EXPECT_FALSE(g.world.IsIdle()) << "the press frame is awake";
    if (!controller->IsCoroutineAllow()) {
      folding = true;
      break;
    }
    g.FramesUntilIdle(kFramesToRest);
  }
  ASSERT_TRUE(folding) << "no part of level 1 folds when pressed";
  const uint64_t drawn = g.platform->framesPresented();
  int busyFrames = 0;
  while (!controller->IsCoroutineAllow() && busyFrames < 600) {
    g.platform->StepFrame();
    EXPECT_FALSE(g.world.IsIdle()) << "awake while the fold moves";
    ++busyFrames;
  }
  EXPECT_GT(g.platform->framesPresented(), drawn + 5) << "the fold is drawn as it moves";
  EXPECT_LE(g.FramesUntilIdle(kFramesToRest), kFramesToRest) << "at rest again a few frames after the fold";
}

}  // namespace
