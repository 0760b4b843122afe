// `creasely --headless --open LINK`, as a player's handler would start it: the link's level
// opens and is won by the same taps a player makes; a damaged link fails the run with its
// reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/game_process.h"
#include "app/link_game.h"

namespace {

using game_test::GameRun;
using game_test::RunHeadlessGame;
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
  std::string presses;
  for (const Tap& tap : taps) {
    presses += " --press " + std::to_string(tap.world.x) + "," + std::to_string(tap.world.y) + "@" +
               std::to_string(tap.frame);
  }
  const long frames = taps.back().frame + 60;
  const GameRun won = RunHeadlessGame("--open '" + made + "' --frames " + std::to_string(frames) + presses);
  EXPECT_NE(won.output.find("level passed"), std::string::npos) << won.output;
  EXPECT_EQ(won.status, 0) << won.output;
  // Without the taps the level stays in play; a damaged link fails the run with its reason.
  const GameRun idle = RunHeadlessGame("--open '" + made + "' --frames 10");
  EXPECT_NE(idle.output.find("level in play"), std::string::npos) << idle.output;
  std::string damaged = made;
  damaged[damaged.size() - 10] = damaged[damaged.size() - 10] == 'A' ? 'B' : 'A';
  const GameRun refused = RunHeadlessGame("--open '" + damaged + "' --frames 2");
  EXPECT_NE(refused.output.find("link: "), std::string::npos) << refused.output;
  EXPECT_NE(refused.status, 0) << refused.output;
}

}  // namespace
