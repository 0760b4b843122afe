// `creasely --headless --open LINK`, as a player's handler would start it: the link's level
// opens and is won by the same taps a player makes; a damaged link fails the run with its
// reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "app/link_game.h"

namespace {

using link_test::kSheet;
using link_test::LinkGame;
using link_test::PlayBySolution;
using link_test::ReadText;
using link_test::Tap;

TEST(LevelLinkRun, TheGameOpensALinkFromItsCommandLineAndWinsIt) {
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
    ASSERT_TRUE(link.game().IsPassed());
  }
  auto run = [&](const std::string& arguments) {
    const std::string command =
        "'" + std::string(CREASELY_BINARY_DIR) + "/creasely' --headless " + arguments + " 2>&1";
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
    presses += " --press " + std::to_string(tap.world.x) + "," + std::to_string(tap.world.y) + "@" +
               std::to_string(tap.frame);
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
