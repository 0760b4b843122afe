// A player for the whole game, headless: composes the game as the entry points do, on a given
// store, and plays it at a player's pace in game time with a seeded random hand. Used by the
// long runs of creasely-endurance (kill test, damaged stores, soak).
//
//   endurance::GamePlayer player(store, /*seed=*/7);
//   if (!player.StartPlaying()) ...            // the game scene never came into play
//   for (int i = 0; i < 100; ++i) player.Act();
//
// An action is one of: the next press of the level's solution (when the folds so far are a
// prefix of it; otherwise a press that unfolds back to where they were), a press on a random
// part (wrong orders, unfolds, and the shake of a complete wrong fold), a tap on a random
// active button (the settings toggles, skip, hint, the popups' buttons, the shop's when it is
// there), the space key (the next level at once), or a pause. Then some frames pass, as they
// would between a player's touches.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/compose_game.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "services/fixed_reachability.h"
#include "services/recording_haptics.h"
#include "services/recording_url_opener.h"

class GameController;
class GameManager;
class Part;

namespace eng {
class Button;
class Preferences;
}  // namespace eng

namespace endurance {

struct PlayCounts {
  uint64_t actions = 0;
  uint64_t solutionPresses = 0;
  uint64_t randomPresses = 0;
  uint64_t buttonTaps = 0;
  uint64_t spaceKeys = 0;
  uint64_t frames = 0;
  uint64_t shopSelections = 0;
  uint64_t offersAnswered = 0;
};

class GamePlayer {
 public:
  GamePlayer(eng::Preferences& preferences, uint64_t seed);
  ~GamePlayer();
  GamePlayer(const GamePlayer&) = delete;
  GamePlayer& operator=(const GamePlayer&) = delete;

  // Frames until the game scene's level is in play; false after `frameLimit` frames.
  bool StartPlaying(int frameLimit = 600);
  void Act();
  // An action of a player busy with the shop and the offers: answers an open offer (takes or
  // declines it), or selects a track or a theme, or unlocks a card, or skips towards the next
  // offer level with the space key. Selections go through the shop's own operations, those
  // its cards' buttons call.
  void ShopAct();
  // Presses the solution (undoing stray folds first) until the level in play changes; false
  // when it has not after `actionLimit` presses. With `answerPopups`, a button is tapped now and
  // then, as a player answers a popup over the paper (it may also be the skip button).
  bool PlayLevel(int actionLimit = 200, bool answerPopups = true);
  void Step(int frames);
  void PressSpace();

  GameManager* manager() const;
  GameController* controller() const;
  eng::World& world() { return world_; }
  const PlayCounts& counts() const { return counts_; }

 private:
  struct Solution {
    std::vector<int> presses;  // part indices
    std::vector<int> groups;   // group indices, in the same order
  };
  const Solution* SolutionFor(int templateNumber);
  std::optional<glm::vec2> ExposedPoint(const Part& part) const;
  bool TapPart(const Part& part);
  void PressTowardsTheSolution();
  void PressARandomPart();
  void TapARandomButton();
  bool TapButton(const eng::Button& button);
  bool AnswerAnOpenOffer();
  bool CloseAShownAd();
  // The settings or credits popup, opened by a random tap, closed again: it covers the paper.
  bool CloseAnOpenSettingsPopup();
  // The shop, opened by a random tap, closed by its close button, as a player keen to play on
  // would: among the shop's many buttons a random tap seldom finds it.
  bool CloseAnOpenShop();
  int Uniform(int lo, int hi);  // inclusive

  eng::World world_;
  eng::HeadlessPlatform platform_;
  services::FixedReachability reachability_;
  services::RecordingUrlOpener opener_;
  services::RecordingHaptics haptics_;
  std::unique_ptr<app::ComposedGame> game_;
  std::mt19937_64 random_;
  std::map<int, Solution> solutions_;
  PlayCounts counts_;
};

// Resident memory of this process in bytes (from /proc/self/statm).
uint64_t ResidentBytes();

}  // namespace endurance
