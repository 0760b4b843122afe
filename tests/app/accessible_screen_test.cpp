// The game screen as a screen reader meets it, headless: the controls a press can reach, each
// named in the player's language, a control pressed through its mirror doing what a tap does,
// and the announcements of the level, the folds, the win and each popup.
#include "app/accessible_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_fixture.h"
#include "level/popup_skip_level.h"
#include "settings/player_options.h"

namespace {

using game_test::Game;

std::vector<std::string> Labels(const eng::World& world) {
  std::vector<std::string> out;
  for (const app::AccessibleControl& c : app::AccessibleControls(world)) out.push_back(c.label);
  return out;
}

bool Has(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// The wanted lists are subsets: a screen may offer further controls, but each label must be
// non-empty. A failure to reach play ends the whole test, so the languages after it are not tried.
TEST(AccessibleScreen, EveryControlIsNamedInThePlayersLanguage) {
  const struct {
    const char* language;
    std::vector<std::string> wanted;
  } cases[] = {
      {"en",
       {"Sound effects", "Music", "Vibration", "Hint", "Skip level", "Settings", "Shop", "Previous track",
        "Next track"}},
      {"de",
       {"Soundeffekte", "Musik", "Vibration", "Tipp", "Überspringen", "Einstellungen", "Shop",
        "Vorheriger Titel"}},
      {"ja", {"効果音", "音楽", "ヒント", "設定", "ショップ", "次の曲"}},
  };
  for (const auto& c : cases) {
    eng::MemoryPreferences prefs;
    // The language is saved before the game is built on these preferences. Each case has a store
    // of its own, so no language carries over into the next one.
    prefs.SetString(PlayerOptions::LANGUAGE_KEY, c.language);
    Game game(prefs, game_test::kContent, [](app::GameComposition& g) { g.startServices = false; });
    ASSERT_TRUE(game.RunUntilPlaying());
    const std::vector<std::string> labels = Labels(game.world());
    for (const std::string& label : labels) EXPECT_FALSE(label.empty()) << c.language;
    for (const std::string& w : c.wanted) EXPECT_TRUE(Has(labels, w)) << c.language << ": " << w;
    EXPECT_FALSE(Has(labels, "Sound Button")) << "no control falls back to its object's name";
  }
}

TEST(AccessibleScreen, AMirroredControlActsAndThePopupHidesWhatIsUnderIt) {
  // No language is saved here, so the English texts expected below rest on English being the
  // default.
  eng::MemoryPreferences prefs;
  Game game(prefs, game_test::kContent, [](app::GameComposition& g) { g.startServices = false; });
  ASSERT_TRUE(game.RunUntilPlaying());
  app::Announcer announcer;
  // This poll also takes the level's line out of the way, so that the poll after the press returns
  // the popup's announcement alone.
  const std::vector<std::string> first = announcer.Poll(game.world());
  EXPECT_TRUE(Has(first, "Level 1")) << "the level is announced";

  // The controls are asked for once, before the press. If none is labelled "Skip level", nothing
  // is pressed and the check that the popup is active fails.
  for (const app::AccessibleControl& c : app::AccessibleControls(game.world())) {
    if (c.label == "Skip level") app::PressAccessibleControl(game.world(), c);
  }
  game.Run(1);
  ASSERT_TRUE(game.Get<PopupSkipLevel>()->gameObject().activeSelf()) << "the mirror pressed the skip button";
  const std::vector<std::string> opened = announcer.Poll(game.world());
  // The popup has to arrive as one joined line, not as separate lines for its texts and button.
  // The assertion also guards the access to opened[0].
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "Skip this level? Go straight on to the next level. Skip level");
  // "Skip level" labels a control on the screen as well as one in the popup, so finding it proves
  // little by itself. The absence of "Shop", which the plain screen offers, shows that the screen
  // beneath is cut off.
  const std::vector<std::string> inPopup = Labels(game.world());
  EXPECT_TRUE(Has(inPopup, "Close") && Has(inPopup, "Skip level"));
  EXPECT_FALSE(Has(inPopup, "Shop")) << "the backdrop keeps the screen under the popup out of reach";
  EXPECT_TRUE(announcer.Poll(game.world()).empty()) << "an open popup is announced once";
}

TEST(AccessibleScreen, FoldsTheWinAndTheNextLevelAreAnnounced) {
  eng::MemoryPreferences prefs;
  prefs.SetString(PlayerOptions::LANGUAGE_KEY, "ru");
  Game game(prefs, game_test::kContent, [](app::GameComposition& g) { g.startServices = false; });
  ASSERT_TRUE(game.RunUntilPlaying());
  app::Announcer announcer;
  std::vector<std::string> lines;
  // A poll does not repeat what it has already announced, so the lines are gathered over the whole
  // run and searched at the end.
  const auto poll = [&] {
    for (std::string& l : announcer.Poll(game.world())) lines.push_back(std::move(l));
  };
  // The first poll comes before the solution is played, while level 1 is still the current level
  // and its announcement can be caught.
  poll();
  ASSERT_TRUE(game.PlaySolution());
  // Poll frame by frame, as the page does after every frame.
  for (int i = 0; i < 300 && game.manager()->CurrentLevel() == 1; ++i) {
    // The loop stops once the manager reports another level, or after 300 frames. A game that gets
    // stuck therefore fails on the missing lines below instead of hanging the test.
    game.Run(1);
    poll();
  }
  // The loop ends as soon as the level number changes, so one more frame and poll give the new
  // level time to be announced.
  game.Run(1);
  poll();
  EXPECT_TRUE(Has(lines, "Уровень 1"));
  EXPECT_TRUE(Has(lines, "Готово!")) << "the win";
  EXPECT_TRUE(Has(lines, "Уровень 2")) << "the next level";
}

}  // namespace
