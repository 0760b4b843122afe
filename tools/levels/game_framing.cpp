/*
 * Runs the whole game on a headless platform and measures how a level appears on a screen of a
 * given size. The constructor composes the game and steps frames until a GameController exists.
 * Measure then plays the level as a side level, waits for the camera to settle and reads the edge
 * figures of the paper from the last presented render list. The finished picture is not played to:
 * its camera and place are worked out with LevelFraming's own functions. One world serves each
 * call, so Measure removes what it built before it returns.
 */
#include "game_framing.h"

#include <algorithm>

#include "../lib/drawn_paper.h"
#include "app/compose_game.h"
#include "engine/game_object.h"
#include "engine/memory_preferences.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "fold/game_controller.h"
#include "fold/part.h"
#include "level/game_manager.h"
#include "level/level_builder.h"
#include "level/level_framing.h"
#include "platform/headless/headless_platform.h"
#include "services/recording_haptics.h"
#include "services/recording_url_opener.h"
#include "services/switchable_reachability.h"

namespace level_tools {

namespace {

constexpr int kStartFrames = 240;   // the start-up scene to the game scene in play
constexpr int kSettleFrames = 120;  // a new level's camera eases within this

}  // namespace

// Members are destroyed in reverse order, so world, declared first, outlives the platform built on
// it. The composition was handed pointers to the world, the store and the three services, and must
// go before them.
struct GameFraming::Game {
  eng::World world;
  eng::HeadlessPlatform platform{world};
  eng::MemoryPreferences store;
  // Stand-ins for the host's services: nothing reaches outside while levels are framed.
  services::SwitchableReachability reachability;
  services::RecordingUrlOpener opener;
  services::RecordingHaptics haptics;
  std::unique_ptr<app::ComposedGame> composed;  // reset before the world goes
  int built = 0;
  ~Game() { composed.reset(); }
};

GameFraming::GameFraming(const std::filesystem::path& contentRoot, const FramingScreen& screen)
    : screen_(screen), game_(std::make_unique<Game>()) {
  eng::World& world = game_->world;
  world.camera().screenWidth = screen.width;
  world.camera().screenHeight = screen.height;
  world.SetWaitForPreparation(true);
  app::GameComposition c;
  c.world = &world;
  c.preferences = &game_->store;
  c.contentRoot = contentRoot.string();
  c.wholeGame = true;
  c.startServices = false;
  c.services = {&game_->reachability, &game_->opener, &game_->haptics};
  game_->composed = std::make_unique<app::ComposedGame>(app::ComposeGame(c));
  // Ends at the first GameController, or gives up after kStartFrames without an error; a game that
  // did not start is reported by Measure.
  for (int i = 0; i < kStartFrames && !world.FindObjectOfType<GameController>(); ++i)
    game_->platform.StepFrame();
}

// Defined here because unique_ptr needs the full Game type to delete it, and the header only
// declares it.
GameFraming::~GameFraming() = default;

FramedLevel GameFraming::Measure(const levels::LevelFile& level) {
  FramedLevel figures;
  eng::World& world = game_->world;
  GameManager* manager = world.FindObjectOfType<GameManager>();
  LevelFraming* framing = manager ? manager->gameObject().GetComponent<LevelFraming>() : nullptr;
  if (!framing) {
    figures.error = "the game scene did not start";
    return figures;
  }
  // The counter gives each level built in this world its own name: FramingCheck1, then
  // FramingCheck2.
  const std::string name = "FramingCheck" + std::to_string(++game_->built);
  eng::GameObject& dash = levels::BuildDashedLineTemplate(world);
  eng::GameObject& lv = levels::BuildLevelTemplate(world, level, name, dash);
  manager->PlaySideLevel(lv, name, nullptr);
  // The paper at rest as a player first sees it.
  for (int i = 0; i < kSettleFrames && !framing->IsSettled(); ++i) game_->platform.StepFrame();
  // This frame runs even when the loop ended at once, so that lastPresented() below is drawn with
  // the settled camera.
  game_->platform.StepFrame();
  const GameController* controller = manager->Controller();
  // The level's root: its paper holds the controller, its "Image" child the finished picture.
  eng::GameObject* paper = controller ? controller->gameObject().parent() : nullptr;
  eng::GameObject* played = paper ? paper->parent() : nullptr;
  if (!controller || !played || !played->FindChild(GameManager::IMAGE_OBJECT_NAME)) {
    figures.error = "the level was not built";
  } else {
    const eng::RenderList& list = game_->platform.lastPresented();
    // Starts at a full share and only goes down; parts without a draw in the list are skipped, so
    // they leave it as it is.
    float least = 1.0f;
    for (const eng::Ref<Part>& ref : controller->partList) {
      const auto* rend = ref ? ref->gameObject().GetComponent<eng::SpriteRenderer>() : nullptr;
      const eng::WorldDraw* draw =
          rend ? FindDraw(list, rend->sprite.get(), rend->transform().position()) : nullptr;
      if (!draw) continue;
      for (float share : EdgeDrawnShares(list, *draw)) least = std::min(least, share);
    }
    // The finished picture where the end of the level settles it, at the framing that shows it.
    const eng::GameObject& image = *played->FindChild(GameManager::IMAGE_OBJECT_NAME);
    const auto* picture = image.GetComponent<eng::SpriteRenderer>();
    if (picture && picture->sprite && !picture->sprite->vertices.empty()) {
      const LevelReach reach = MeasureFinishedReach(*played);
      const eng::Rect free = framing->FreeScreenRect(true);
      const glm::vec2 anchor = LevelFraming::AnchorFor(reach, true);
      const float units = LevelFraming::UnitsPerPixelFor(reach, free, anchor);
      // A copy, so the camera of the running game stays where it is.
      eng::Camera camera = world.camera();
      camera.SetUnitsPerPixel(units);
      camera.center =
          LevelFraming::CameraCenterFor(free, units, {camera.screenWidth, camera.screenHeight}, anchor);
      eng::RenderList shown;
      shown.viewProjection = camera.ViewProjection();
      shown.screenWidth = camera.screenWidth;
      shown.screenHeight = camera.screenHeight;
      eng::WorldDraw draw;
      draw.sprite = picture->sprite;
      const glm::vec3 scale = image.transform().lossyScale();
      // Scale acts first, then the move to the finish position; the other order would scale the
      // position too.
      draw.model =
          glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(LevelFraming::FINISH_POSITION, 0.0f)), scale);
      const eng::Rect box = DrawnBounds(shown, draw);
      // A box 234 pixels wide on a 360 pixel screen gives 0.65.
      figures.share = box.size().x / static_cast<float>(camera.screenWidth);
      for (float share : EdgeDrawnShares(shown, draw)) least = std::min(least, share);
    } else {
      figures.error = "the level has no finished picture";
    }
    figures.leastEdge = least;
  }
  // Reached after a failed build too. The level is left before its objects are destroyed, and
  // controller, paper and played must not be used from here on.
  manager->NextLevel();  // leaves the side level for the one in play
  world.Destroy(lv);
  world.Destroy(dash);
  game_->platform.StepFrame();
  return figures;
}

}  // namespace level_tools
