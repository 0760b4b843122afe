// The settings popup on the whole game: a language chosen rebuilds the screen in it and keeps
// the game where it was; the text size and calmer motion are saved and take effect at once;
// the system's language is followed until the player chooses; the level editor and the credits
// open from it by a tap, by Tab and Enter, and through the screen reader's mirror.
#include "settings/settings_popup.h"

#include <gtest/gtest.h>

#include "app/accessible_screen.h"
#include "app/game_fixture.h"
#include "editor/editor_screen.h"
#include "engine/key_focus.h"
#include "engine/text.h"
#include "locale/language.h"
#include "settings/player_options.h"

namespace {

using game_test::Game;

// Null both when no object has the name and when the object found carries no button, so a test can
// assert that a control is absent and PressBy can report it missing. The lookup runs afresh on
// each call, so no pointer is kept across a change of screen.
eng::Button* ButtonNamed(Game& game, const std::string& name) {
  eng::GameObject* object = game.Find(name);
  return object ? object->GetComponent<eng::Button>() : nullptr;
}

// Passed to Game as the hook that adjusts its composition, for the tests that need nothing else
// changed there.
void NoServices(app::GameComposition& c) {
  c.startServices = false;
}

TEST(SettingsPopup, ALanguageChosenRebuildsTheScreenInItAndKeepsTheLevel) {
  eng::MemoryPreferences prefs;
  // A level other than the first, so that "Niveau 3" below proves both the new language and the
  // kept level.
  prefs.SetInt("CurrentLevel", 3);
  Game game(prefs, game_test::kContent, NoServices);
  ASSERT_TRUE(game.RunUntilPlaying());
  ASSERT_EQ(CurrentLanguage(), Language::En);
  game.Tap(*ButtonNamed(game, "Settings Button"));
  ASSERT_NE(ButtonNamed(game, "Language fr"), nullptr) << "the popup opened";
  game.Tap(*ButtonNamed(game, "Language fr"));
  EXPECT_EQ(prefs.GetString(PlayerOptions::LANGUAGE_KEY, ""), "fr");
  // The rebuilt screen has to reach play again before its label is read.
  game.Run(2);
  ASSERT_TRUE(game.RunUntilPlaying());
  EXPECT_EQ(CurrentLanguage(), Language::Fr);
  EXPECT_EQ(game.manager()->levelLabel->text, "Niveau 3");
  EXPECT_EQ(prefs.GetInt("CurrentLevel", 0), 3);
  // Fetched only now: a pointer taken before the language changed would belong to the screen that
  // was replaced.
  SettingsPopup* popup = game.Get<SettingsPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsOpen()) << "the player sees the popup again, now in French";
  EXPECT_EQ(game.world().FindObjectsOfType<GameManager>(true).size(), 1u) << "the old screen is gone";
  game.Tap(*popup->gameObject().FindChild("Panel")->FindChild("Close")->GetComponent<eng::Button>());
  EXPECT_FALSE(popup->IsOpen());
  // Solving the level shows that the rebuilt board takes input once the popup is closed.
  ASSERT_TRUE(game.PlaySolution());
}

TEST(SettingsPopup, TextSizeAndCalmerMotionAreSavedAndTakeEffectAtOnce) {
  eng::MemoryPreferences prefs;
  Game game(prefs, game_test::kContent, NoServices);
  ASSERT_TRUE(game.RunUntilPlaying());
  game.Tap(*ButtonNamed(game, "Settings Button"));
  game.Tap(*ButtonNamed(game, "Text Size 150"));
  EXPECT_EQ(prefs.GetInt(PlayerOptions::TEXT_SIZE_KEY, 0), 150);
  // The saved value is a percentage and the scale a factor: 150 gives 1.5.
  EXPECT_FLOAT_EQ(eng::TextScale(), 1.5f);
  // Checked before the tap, so that the value after it is known to come from the switch.
  EXPECT_FALSE(PlayerOptions::ReduceMotion());
  game.Tap(*ButtonNamed(game, "Motion Switch"));
  EXPECT_TRUE(PlayerOptions::ReduceMotion());
  EXPECT_EQ(prefs.GetInt(PlayerOptions::REDUCE_MOTION_KEY, -1), 1);
  const eng::GameObject* label = ButtonNamed(game, "Motion Switch")->gameObject().FindChild("Label");
  const eng::Text* shown = label->GetComponent<eng::Text>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text, "On");
  game.Tap(*ButtonNamed(game, "Text Size 100"));
  EXPECT_FLOAT_EQ(eng::TextScale(), 1.0f);
}

// Each case builds a game from a system language list and optional saved choices. With nl-NL then
// de-CH and nothing saved, the first entry is passed over and the second gives German; with zh-TW
// alone the result is English. A saved "ko" wins over a Japanese system.
TEST(SettingsPopup, TheSystemIsFollowedUntilThePlayerChooses) {
  const struct {
    std::vector<std::string> system;
    const char* saved;  // "" = none
    int textSize;       // saved; 0 = none
    Language language;
    float scale;
  } cases[] = {
      {{"nl-NL", "de-CH"}, "", 0, Language::De, 1.0f},
      {{"ja-JP"}, "ko", 125, Language::Ko, 1.25f},
      {{"pt-BR"}, "xx-YY", 0, Language::PtBr, 1.0f},  // an unknown saved code follows the system
      {{"zh-TW"}, "", 99, Language::En, 1.0f},        // a size the game does not offer reads as 100
  };
  for (const auto& c : cases) {
    eng::MemoryPreferences prefs;
    // An empty code or a zero size leaves its key unwritten, which is a different state from a key
    // saved with an empty value.
    if (*c.saved) prefs.SetString(PlayerOptions::LANGUAGE_KEY, c.saved);
    if (c.textSize) prefs.SetInt(PlayerOptions::TEXT_SIZE_KEY, c.textSize);
    Game game(prefs, game_test::kContent, [&](app::GameComposition& composition) {
      composition.startServices = false;
      composition.system.languages = c.system;
      composition.system.reducedMotion = true;
    });
    // No frame has run yet: language, text scale and motion are already settled once the game is
    // constructed.
    EXPECT_EQ(CurrentLanguage(), c.language) << c.saved;
    EXPECT_FLOAT_EQ(eng::TextScale(), c.scale) << c.saved;
    EXPECT_TRUE(PlayerOptions::ReduceMotion()) << "the system asks for less motion and nothing is saved";
    // Can fail only in the cases that saved no language; where the case itself wrote the key, the
    // second operand is false and the check passes.
    EXPECT_FALSE(prefs.HasKey(PlayerOptions::LANGUAGE_KEY) && std::string(c.saved).empty())
        << "nothing is written";
  }
}

// How a player reaches a button of the open popup.
enum class Way { Tap, TabAndEnter, Mirror };

::testing::AssertionResult PressBy(Game& game, Way way, const std::string& name, const std::string& label) {
  // Looked up for every way, so a missing button is reported by its object name even when the
  // press would go through the mirror.
  eng::Button* button = ButtonNamed(game, name);
  if (!button) return ::testing::AssertionFailure() << name << " is missing";
  switch (way) {
    case Way::Tap:
      game.Tap(*button);
      return ::testing::AssertionSuccess();
    case Way::TabAndEnter: {
      eng::KeyFocus& focus = game.world().keyFocus();
      // Focus moves one control per Tab and is compared by object id after each. Enter is sent
      // only once the wanted button holds it, and the 40 steps bound the search if it never does.
      for (int step = 0; step < 40; ++step) {
        game.Key(eng::Key::Tab);
        if (focus.focused() == button->gameObject().id()) {
          game.Key(eng::Key::Enter);
          return ::testing::AssertionSuccess();
        }
      }
      return ::testing::AssertionFailure() << "Tab never reaches " << name;
    }
    case Way::Mirror:
      // The mirror is matched by its visible label, not the object name, so `label` must be in the
      // language the game is showing. The first match is pressed and ends the search.
      for (const app::AccessibleControl& c : app::AccessibleControls(game.world())) {
        if (c.label != label) continue;
        app::PressAccessibleControl(game.world(), c);
        game.Run(1);
        return ::testing::AssertionSuccess();
      }
      return ::testing::AssertionFailure() << "no mirrored control is named \"" << label << "\"";
  }
  return ::testing::AssertionFailure();
}

// Four ways times two targets make eight runs, each with its own store and game, so what one run
// opens cannot carry into the next. The mirror is tried in German and Korean because it alone
// depends on translated labels.
TEST(SettingsPopup, TheEditorAndTheCreditsOpenFromItEveryWay) {
  const struct {
    Way way;
    const char* language;
  } ways[] = {{Way::Tap, "en"}, {Way::TabAndEnter, "en"}, {Way::Mirror, "de"}, {Way::Mirror, "ko"}};
  for (const auto& w : ways) {
    for (const bool editor : {true, false}) {
      SCOPED_TRACE(std::string(w.language) + (editor ? ", editor" : ", credits") + ", way " +
                   std::to_string(static_cast<int>(w.way)));
      eng::MemoryPreferences prefs;
      prefs.SetString(PlayerOptions::LANGUAGE_KEY, w.language);
      Game game(prefs, game_test::kContent, NoServices);
      ASSERT_TRUE(game.RunUntilPlaying());
      SettingsPopup* settings = game.Get<SettingsPopup>();
      ASSERT_NE(settings, nullptr);
      EXPECT_FALSE(ButtonNamed(game, "Editor Button")) << "the popup holds the only way there";
      game.Tap(*ButtonNamed(game, "Settings Button"));
      ASSERT_TRUE(settings->IsOpen());
      // Tr is evaluated here, after the game has started in the saved language, so the label it
      // returns matches the one on screen.
      ASSERT_TRUE(PressBy(game, w.way, editor ? "Editor Button" : "Credits Button",
                          Tr(editor ? TextKey::EditorOpen : TextKey::CreditsTitle)));
      game.Run(1);
      EXPECT_FALSE(settings->IsOpen()) << "the popup makes way";
      if (editor) {
        editor::EditorScreen* screen = game.Get<editor::EditorScreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->IsOpen());
      } else {
        const eng::GameObject* credits = game.Find("Popup Credits");
        ASSERT_NE(credits, nullptr);
        EXPECT_TRUE(credits->activeSelf());
      }
      // The store held no level, so play began at 1, and opening either screen must leave it
      // there.
      EXPECT_EQ(game.manager()->CurrentLevel(), 1);
    }
  }
}

}  // namespace
