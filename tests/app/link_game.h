// A level link's level opened alone, as `creasely --open LINK` opens it, on the headless
// platform at the headless run's window size, and played by a winning order a finger can play.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/lib/touch_solution.h"
#include "app/game_fixture.h"
#include "level/level_link.h"

namespace link_test {

inline const std::string kSheet = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/links/sheet8.json";

inline std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

struct Tap {
  long frame;
  glm::vec2 world;
};

// Opens `link` alone, as --open does, at the headless run's window size.
class LinkGame {
 public:
  explicit LinkGame(const std::string& link)
      : game_(preferences_, game_test::kContent, [&](app::GameComposition& c) {
          c.wholeGame = false;
          c.levelLink = link;
          c.startServices = false;
        }) {
    game_.world().camera().screenWidth = 540;
    game_.world().camera().screenHeight = 960;
  }
  game_test::Game& game() { return game_; }

 private:
  eng::MemoryPreferences preferences_;
  game_test::Game game_;
};

// Plays the level by a winning order a finger can play, a tap every `spacing` frames, and
// returns where and when each tap went; empty when a tap found no uncovered point.
inline std::vector<Tap> PlayBySolution(game_test::Game& game, const levels::LevelFile& level, long spacing) {
  std::vector<Tap> taps;
  const level_tools::TouchSolution solved = level_tools::SolveByTouch(level);
  if (!solved.found) return taps;
  GameController* controller = game.controller();
  if (!controller) return taps;
  for (int index : solved.presses) {
    const Part* part = controller->partList.at(static_cast<size_t>(index)).get();
    const std::optional<glm::vec2> point = part ? game.ExposedPoint(*part) : std::nullopt;
    if (!point) return {};
    // The frame the tap lands in: the next one.
    taps.push_back({static_cast<long>(game.world().frameCount()) + 1, *point});
    game.platform().TapNow(game.world().camera().WorldToScreen(*point));
    game.Run(static_cast<int>(spacing));
  }
  return taps;
}

}  // namespace link_test
