// A level link opened as a player opens one: composed into a world and won through real taps.
// (The game's own command line opens one too: level_link_run_test.cpp.)
#include <gtest/gtest.h>

#include "app/link_game.h"

namespace {

using link_test::LinkGame;
using link_test::ReadText;
using link_test::Tap;
using link_test::kSheet;
using link_test::PlayBySolution;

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

}  // namespace
