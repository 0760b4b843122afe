// The whole game, composed as the entry points compose it, on the headless platform: the
// start-up scene loads the game scene from the shipped content, and a test drives it frame by
// frame through real presses and keys.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/compose_game.h"
#include "app/outside_wake.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/hit_area.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "fold/game_controller.h"
#include "fold/part.h"
#include "level/game_manager.h"
#include "platform/headless/headless_platform.h"
#include "services/fixed_reachability.h"
#include "services/recording_haptics.h"
#include "services/recording_url_opener.h"

namespace game_test {

inline const std::string kContent = std::string(CREASELY_SOURCE_DIR) + "/content";

class Game {
 public:
  // `adjust` may change the composition before the game is composed (services, data folder).
  explicit Game(eng::Preferences& preferences, std::string contentRoot = kContent,
                const std::function<void(app::GameComposition&)>& adjust = nullptr)
      : platform_(world_) {
    world_.camera().screenWidth = 1080;
    world_.camera().screenHeight = 1920;
    world_.SetWaitForPreparation(true);
    app::GameComposition c;
    c.world = &world_;
    c.preferences = &preferences;
    c.contentRoot = std::move(contentRoot);
    c.wholeGame = true;
    c.services = {&reachability, &opener, &haptics};
    if (adjust) adjust(c);
    game_ = std::make_unique<app::ComposedGame>(app::ComposeGame(c));
    wake_ = std::make_unique<app::OutsideWake>(c.services, platform_);
  }
  ~Game() {
    wake_.reset();
    game_.reset();
  }

  eng::World& world() { return world_; }
  eng::HeadlessPlatform& platform() { return platform_; }
  GameManager* manager() const { return world_.FindObjectOfType<GameManager>(); }
  // The level manager's level in play; a single level opened without the game (a file, a link)
  // has no manager, only its controller.
  GameController* controller() const {
    return manager() ? manager()->Controller() : world_.FindObjectOfType<GameController>();
  }
  // Whether the level in play is won; false while there is none.
  bool IsPassed() const {
    const GameController* c = controller();
    return c && c->IsPassed();
  }
  // Whether the level manager plays a side level (a link, the daily puzzle); false without one.
  bool IsSideLevel() const {
    const GameManager* m = manager();
    return m && m->IsSideLevel();
  }
  // The number of the level in play; 0 while there is no level manager.
  int CurrentLevel() const {
    const GameManager* m = manager();
    return m ? m->CurrentLevel() : 0;
  }
  // The button of the first object named `name` under `root`, depth first; null when none.
  static eng::Button* ButtonUnder(const eng::GameObject& root, const std::string& name) {
    for (const eng::GameObject* child : root.children()) {
      if (child->name() == name) return child->GetComponent<eng::Button>();
      if (eng::Button* found = ButtonUnder(*child, name)) return found;
    }
    return nullptr;
  }

  // Frames until the game scene is in play (its level built); false after `limit` frames.
  bool RunUntilPlaying(int limit = 240) {
    return RunUntil([&] { return controller() != nullptr; }, limit) >= 0;
  }
  // Frames until `done`; the number run, or -1.
  int RunUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      platform_.StepFrame();
      if (done()) return i;
    }
    return -1;
  }
  void Run(int frames) { platform_.RunFrames(static_cast<uint64_t>(frames)); }

  // The first active object of that name anywhere, or null.
  eng::GameObject* Find(const std::string& name) const { return world_.Find(name); }
  template <class T>
  T* Get(bool includeInactive = true) const {
    return world_.FindObjectOfType<T>(includeInactive);
  }

  // A real tap on a button's centre, delivered by the next frame.
  void Tap(const eng::Button& button) {
    const eng::Canvas* canvas = nullptr;
    for (const eng::GameObject* o = &button.gameObject(); o && !canvas; o = o->parent())
      canvas = o->GetComponent<eng::Canvas>();
    const glm::vec2 centre = button.gameObject().GetComponent<eng::RectTransform>()->CanvasRect().center();
    platform_.TapNow(world_.ui().CanvasToScreen(*canvas, centre));
    platform_.StepFrame();
  }
  void Key(eng::Key key) {
    platform_.ScheduleKey(world_.frameCount() + 1, key);
    platform_.StepFrame();
  }

  // A world point where `part` is what a press picks: inside it and above every other part.
  std::optional<glm::vec2> ExposedPoint(const Part& part) const;
  // Taps the part, then runs frames until the operation it started ends; "" when it did, else
  // what went wrong.
  std::string TapPart(const Part& part);
  // Declines an offer of new content that is open, by its decline control, as a player who
  // does not want it would, and closes a warning left open; true when something was open.
  bool DeclineOffers();
  // Plays the level in play by a winning order a finger can play (touch_solution.h; part indices
  // of its controller's partList); false when a press could not be made. An offer or a warning
  // still open is dismissed first (runs that are not about them leave them to this).
  ::testing::AssertionResult PlaySolution();

  services::FixedReachability reachability;
  services::RecordingUrlOpener opener;
  services::RecordingHaptics haptics;

 private:
  eng::World world_;
  eng::HeadlessPlatform platform_;
  std::unique_ptr<app::ComposedGame> game_;
  std::unique_ptr<app::OutsideWake> wake_;  // as the entry points wake their loops
};

}  // namespace game_test
