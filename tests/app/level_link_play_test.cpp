// A level link opened as a player opens one: composed into a world and won through real taps,
// and given to `creasely --headless --open LINK`, which wins it with the same taps.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/lib/touch_solution.h"
#include "app/game_fixture.h"
#include "engine/log.h"
#include "level/level_link.h"

namespace {

const std::string kSheet = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/links/sheet8.json";

std::string ReadText(const std::string& path) {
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
std::vector<Tap> PlayBySolution(game_test::Game& game, const levels::LevelFile& level, long spacing) {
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

TEST(LevelLinkPlay, ALinkOpensAndIsWonThroughTaps) {
  const std::string text = ReadText(kSheet);
  const levels::LevelLinkResult opened = levels::ReadLevelLink(levels::MakeLevelLink(text));
  ASSERT_TRUE(opened.ok()) << opened.error;
  LinkGame link(levels::MakeLevelLink(text));
  game_test::Game& game = link.game();
  ASSERT_NE(game.controller(), nullptr) << "the link's level is in play";
  game.Run(1);
  const std::vector<Tap> taps = PlayBySolution(game, *opened.level, 40);
  ASSERT_FALSE(taps.empty());
  game.Run(30);
  EXPECT_TRUE(game.controller()->IsPassed());
}

TEST(LevelLinkPlay, TheGameOpensALinkFromItsCommandLineAndWinsIt) {
  const std::string text = ReadText(kSheet);
  const std::string made = levels::MakeLevelLink(text);
  const levels::LevelLinkResult opened = levels::ReadLevelLink(made);
  ASSERT_TRUE(opened.ok()) << opened.error;
  // The taps a player makes, found in a world composed as the run composes its own.
  std::vector<Tap> taps;
  {
    LinkGame link(made);
    link.game().Run(1);
    taps = PlayBySolution(link.game(), *opened.level, 40);
    ASSERT_FALSE(taps.empty());
    ASSERT_TRUE(link.game().controller()->IsPassed());
  }
  auto run = [&](const std::string& arguments) {
    const std::string command = "'" + std::string(CREASELY_BINARY_DIR) + "/creasely' --headless " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    output += "exit " + std::to_string(::pclose(pipe));
    return output;
  };
  std::string presses;
  for (const Tap& tap : taps) {
    presses += " --press " + std::to_string(tap.world.x) + "," + std::to_string(tap.world.y) + "@" + std::to_string(tap.frame);
  }
  const long frames = taps.back().frame + 60;
  const std::string won = run("--open '" + made + "' --frames " + std::to_string(frames) + presses);
  EXPECT_NE(won.find("level passed"), std::string::npos) << won;
  EXPECT_NE(won.find("exit 0"), std::string::npos) << won;
  // Without the taps the level stays in play; a damaged link fails the run with its reason.
  const std::string idle = run("--open '" + made + "' --frames 10");
  EXPECT_NE(idle.find("level in play"), std::string::npos) << idle;
  std::string damaged = made;
  damaged[damaged.size() - 10] = damaged[damaged.size() - 10] == 'A' ? 'B' : 'A';
  const std::string refused = run("--open '" + damaged + "' --frames 2");
  EXPECT_NE(refused.find("link: "), std::string::npos) << refused;
  EXPECT_EQ(refused.find("exit 0"), std::string::npos) << refused;
}

}  // namespace
