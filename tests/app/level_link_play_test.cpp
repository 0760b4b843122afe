// A level link opened as a player opens one: alone, as the command line opens it, and over the
// whole game, as the web page opens it (the saved level comes back after it, its progress
// untouched); each won through real taps. (The command line itself: level_link_run_test.cpp.)
#include <gtest/gtest.h>

#include "app/link_game.h"
#include "engine/log.h"
#include "engine/text.h"
#include "level/link_level_control.h"
#include "locale/language.h"

namespace {

using link_test::kSheet;
using link_test::LinkGame;
using link_test::PlayBySolution;
using link_test::ReadText;
using link_test::Tap;

// The link and the level handed to the solver come from the same text, so the part indices of the
// solution fit the level in play.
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
  // PlayBySolution has already run 40 frames after the last tap; these give the last fold and the
  // win check 70 in all.
  game.Run(30);
  EXPECT_TRUE(game.IsPassed());
}

TEST(LevelLinkPlay, OverTheWholeGameTheLinkIsPlayedAndTheSavedLevelComesBack) {
  const std::string text = ReadText(kSheet);
  const levels::LevelLinkResult opened = levels::ReadLevelLink(levels::MakeLevelLink(text));
  ASSERT_TRUE(opened.ok()) << opened.error;
  eng::MemoryPreferences store;
  // A saved level other than the first shows that the game returns to the saved one and not to a
  // fresh start.
  store.SetInt("CurrentLevel", 3);
  game_test::Game game(store, game_test::kContent,
                       [&](app::GameComposition& c) { c.levelLink = levels::MakeLevelLink(text); });
  ASSERT_GE(game.RunUntil([&] { return game.manager() && game.manager()->IsSideLevel(); }, 300), 0);
  // Looks the label up anew on each call, so it can be read both during the link's level and after
  // it. A missing label gives an empty string, which fails the comparison instead of crashing.
  const auto label = [&] {
    const eng::GameObject* object = game.Find("Level Label");
    const eng::Text* shown = object ? object->GetComponent<eng::Text>() : nullptr;
    return shown ? shown->text : std::string();
  };
  EXPECT_EQ(label(), Tr(TextKey::LinkLevelLabel));
  const GameController* controller = game.controller();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(opened.level);
  // The solution's presses index into partList, so the parts in play must match the link's level
  // in number before any tap.
  ASSERT_EQ(controller->partList.size(), opened.level->parts.size());
  game.Run(1);
  ASSERT_FALSE(PlayBySolution(game, *opened.level, 40).empty());
  EXPECT_TRUE(game.IsPassed());
  // Waits for both conditions, since the side level may be over before the saved level has its
  // controller.
  ASSERT_GE(game.RunUntil([&] { return !game.IsSideLevel() && game.controller(); }, 300), 0);
  EXPECT_EQ(label(), "Level 3");
  EXPECT_EQ(game.CurrentLevel(), 3);
  // Reads the store itself: winning the link's level must not have advanced the saved number to 4.
  EXPECT_EQ(store.GetInt("CurrentLevel", 0), 3);
}

TEST(LevelLinkPlay, ADamagedLinkIsLoggedAndTheGameGoesOn) {
  eng::LogCapture log;
  eng::MemoryPreferences store;
  std::string link = levels::MakeLevelLink(ReadText(kSheet));
  // Changes one character near the end and keeps the length: an 'A' becomes 'B' and anything else
  // becomes 'A', so the link always differs from the sound one.
  link[link.size() - 8] = link[link.size() - 8] == 'A' ? 'B' : 'A';
  game_test::Game game(store, game_test::kContent, [&](app::GameComposition& c) { c.levelLink = link; });
  ASSERT_TRUE(game.RunUntilPlaying());
  game.Run(5);
  EXPECT_FALSE(game.IsSideLevel());
  // The store began empty, so going on means playing level 1.
  EXPECT_EQ(game.CurrentLevel(), 1);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "link: the level")) << "the reason is logged";
}

}  // namespace
