// The credits popup: the settings popup's Credits button opens it over the game with a line for each work of
// the shipped credits list, its close control hides it, and a damaged list leaves the game playing with a
// plain line instead. Its words follow the player's language; the works' names do not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_fixture.h"
#include "engine/log.h"
#include "engine/text.h"
#include "locale/language.h"
#include "settings/credits_list.h"
#include "settings/player_options.h"
#include "settings/settings_popup.h"

namespace {

// Every text of the popup's panel, one after another.
std::string PanelText(eng::GameObject& popup) {
  // Only the panel's direct children are read. Each text ends in a newline, so a search string
  // that itself ends in one matches the end of a text.
  std::string all;
  for (const eng::GameObject* child : popup.FindChild("Panel")->children()) {
    if (const eng::Text* text = child->GetComponent<eng::Text>()) all += text->text + "\n";
  }
  return all;
}

eng::Button& Named(game_test::Game& game, const std::string& name) {
  eng::GameObject* object = game.Find(name);
  EXPECT_NE(object, nullptr) << name;
  return *object->GetComponent<eng::Button>();
}

TEST(CreditsPopup, OpensFromItsButtonNamesEveryWorkAndCloses) {
  eng::MemoryPreferences prefs;
  game_test::Game game(prefs);
  ASSERT_TRUE(game.RunUntilPlaying());
  EXPECT_EQ(game.Find("Popup Credits"), nullptr) << "closed at the start";

  game.Tap(Named(game, "Settings Button"));
  game.Tap(Named(game, "Credits Button"));
  eng::GameObject* popup = game.Find("Popup Credits");
  ASSERT_NE(popup, nullptr);
  const std::string shown = PanelText(*popup);
  // The expected works come from the shipped file itself, so a work added there is checked without
  // a change here.
  const credits::ReadResult shipped = credits::ReadCreditsFile(game_test::kContent + "/credits/credits.json");
  ASSERT_TRUE(shipped.ok()) << shipped.error;
  EXPECT_NE(shown.find("Creasely is free software under Apache-2.0"), std::string::npos) << shown;
  EXPECT_NE(shown.find("(MIT OR NCSA), MIT, Apache-2.0 WITH LLVM-exception"), std::string::npos)
      << "a licence of several parts reads as a list:\n"
      << shown;
  for (const credits::Entry& entry : shipped.list.components) {
    // A name is compared up to its first " (": "Foo (bar)" is sought as "Foo". Without a bracket,
    // find gives npos and substr keeps the whole name.
    const std::string name = entry.name.substr(0, entry.name.find(" ("));
    // The bytes C2 B7 are the middle dot in UTF-8. The closing newline makes the kind the last
    // word of its text.
    EXPECT_NE(shown.find(name + " \xC2\xB7 " + entry.kind + "\n"), std::string::npos) << entry.id << " in\n"
                                                                                      << shown;
    // The popup shows a joined licence with commas, so the full expression would not be found;
    // "MIT AND Zlib" is sought as "MIT".
    const std::string firstTerm = entry.licence.substr(0, entry.licence.find(" AND "));
    EXPECT_NE(shown.find(firstTerm), std::string::npos) << entry.id << " in\n" << shown;
  }

  game.Tap(*popup->FindChild("Panel")->FindChild("Close")->GetComponent<eng::Button>());
  // Closing deactivates the popup and does not destroy it, so the pointer taken while it was open
  // is still good here.
  EXPECT_FALSE(popup->activeSelf());
  const GameManager* manager = game.manager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->CurrentLevel(), 1) << "opening the credits changes nothing of the game";
}

TEST(CreditsPopup, ItsWordsAreThePlayersLanguageAndTheWorksKeepTheirNames) {
  for (const Language language : {Language::De, Language::Ru, Language::Ja}) {
    SCOPED_TRACE(InfoOf(language).code);
    eng::MemoryPreferences prefs;
    // The language is stored before the game is built, so the game starts with it.
    prefs.SetString(PlayerOptions::LANGUAGE_KEY, InfoOf(language).code);
    game_test::Game game(prefs);
    ASSERT_TRUE(game.RunUntilPlaying());
    game.Tap(Named(game, "Settings Button"));
    game.Tap(Named(game, "Credits Button"));
    EXPECT_FALSE(game.Get<SettingsPopup>()->IsOpen()) << "the settings make way for the credits";
    eng::GameObject* popup = game.Find("Popup Credits");
    ASSERT_NE(popup, nullptr);
    const std::string shown = PanelText(*popup);
    const std::string font = Tr(language, TextKey::CreditKindFont);
    // If both words were equal, the search below could not tell a translated kind from an English
    // one.
    ASSERT_NE(font, Tr(Language::En, TextKey::CreditKindFont)) << "the kind is translated";
    // The expected line is built from the language's own pattern, so its word order may differ
    // from the English.
    EXPECT_NE(shown.find(FillSlot(TrName(language, TextKey::CreditsEntry, "DejaVu Sans"), 1, font)),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find(FillSlot(TrName(language, TextKey::CreditsProject, "Creasely"), 1, "Apache-2.0")),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find(" is free software under "), std::string::npos) << "no English left:\n" << shown;
  }
}

TEST(CreditsPopup, ADamagedListShowsThePlainLineAndTheGamePlays) {
  // The shipped content, but for a credits list cut short.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("creasely_credits_popup_" + std::to_string(::getpid()));
  // A folder left by an earlier run with the same process id would make the link creation below
  // throw.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "credits");
  for (const auto& entry : std::filesystem::directory_iterator(game_test::kContent)) {
    // The credits folder is a real one, not a link; through a link, the cut-short list would
    // overwrite the shipped file.
    if (entry.path().filename() != "credits")
      std::filesystem::create_directory_symlink(entry.path(), root / entry.path().filename());
  }
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // game starts.
  std::ofstream(root / "credits" / "credits.json") << R"({"project": {"name": )";

  // The capture starts before the game, so a warning counts whether it comes at loading or at
  // opening.
  eng::LogCapture log;
  eng::MemoryPreferences prefs;
  {
    // The inner block ends the game before the content folder it runs on is removed.
    game_test::Game game(prefs, root.string());
    ASSERT_TRUE(game.RunUntilPlaying());
    game.Tap(Named(game, "Settings Button"));
    game.Tap(Named(game, "Credits Button"));
    eng::GameObject* popup = game.Find("Popup Credits");
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(PanelText(*popup).find("Creasely is free software under Apache-2.0."), std::string::npos);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "credits: "), 1);
  }
  // Removing the tree deletes the links themselves and leaves the shipped folders they point to.
  std::filesystem::remove_all(root);
}

}  // namespace
