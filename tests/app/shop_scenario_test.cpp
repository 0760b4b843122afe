// A fresh install played through the shop's offers by real presses on the composed game: levels
// 1 to 22 by their solutions, the track offer at 7 taken at once by its unlock control, the one
// at 14 declined, the theme offer at 21 taken; then the shop opened, a track previewed and selected, the
// sidebar stepped. A second run on the same saved store resumes on level 23 with the same track, theme and
// statuses.
#include <unistd.h>

#include <filesystem>

#include "app/game_fixture.h"
#include "engine/audio_source.h"
#include "engine/image.h"
#include "platform/sqlite/sqlite_preferences.h"
#include "settings/music_manager.h"
#include "shop/music_sidebar.h"
#include "shop/new_music_panel.h"
#include "shop/new_themes_panel.h"
#include "shop/shop_manager.h"
#include "shop/themes_manager.h"
#include "shop/track.h"

namespace {

namespace fs = std::filesystem;
using game_test::Game;

std::vector<int> Statuses(eng::Preferences& prefs, const char* prefix, int count) {
  std::vector<int> s;
  for (int i = 0; i < count; ++i)
    s.push_back(prefs.GetInt(prefix + std::to_string(i) + "Status", i == 0 ? 2 : -1));
  return s;
}

class ShopScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("creasely_shop_scenario_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static eng::Button* ButtonNamed(Game& game, const std::string& name) {
    eng::GameObject* o = game.Find(name);
    return o ? o->GetComponent<eng::Button>() : nullptr;
  }
  // The first object of that name under `root`, depth first.
  static eng::GameObject* Descendant(eng::GameObject& root, const std::string& name) {
    for (eng::GameObject* child : root.children()) {
      if (child->name() == name) return child;
      if (eng::GameObject* found = Descendant(*child, name)) return found;
    }
    return nullptr;
  }
  static eng::Button* ButtonUnder(eng::GameObject& root, const std::string& name) {
    eng::GameObject* o = Descendant(root, name);
    return o ? o->GetComponent<eng::Button>() : nullptr;
  }
  // Plays the level in play and waits for the next one to be built.
  static ::testing::AssertionResult PlayLevel(Game& game) {
    GameManager* m = game.manager();
    const int level = m->CurrentLevel();
    ::testing::AssertionResult played = game.PlaySolution();
    if (!played) return played;
    if (game.RunUntil([&] { return m->CurrentLevel() == level + 1 && !m->IsEnding(); }, 400) < 0) {
      return ::testing::AssertionFailure() << "level " << level << " did not end";
    }
    game.Run(2);  // the offer (if any) starts
    return ::testing::AssertionSuccess();
  }

  fs::path dir_;
};

TEST_F(ShopScenario, FreshInstallToLevel23ThroughTheOffersAndTheShop) {
  const std::string store = (dir_ / "prefs.sqlite").string();
  std::vector<int> tracks, themes;
  {
    std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(store);
    Game game(*prefs);
    ASSERT_TRUE(game.RunUntilPlaying());
    NewMusicPanel* musicOffer = game.Get<NewMusicPanel>();
    NewThemesPanel* themesOffer = game.Get<NewThemesPanel>();
    ShopManager* shop = game.Get<ShopManager>();
    MusicSidebar* sidebar = game.Get<MusicSidebar>();
    ASSERT_TRUE(musicOffer && themesOffer && shop && sidebar);

    for (int level = 1; level <= 22; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      ASSERT_TRUE(PlayLevel(game));
      if (level == 5) {  // arriving at level 6 opens the rating popup: rated, which closes it
        eng::GameObject* rate = game.Find("Popup Rate");
        ASSERT_NE(rate, nullptr);
        eng::Button* close = ButtonUnder(*rate, "Confirm");
        ASSERT_NE(close, nullptr);
        game.Tap(*close);
        game.Run(30);
        EXPECT_FALSE(rate->activeInHierarchy());
      }
      const bool trackOffer = level == 7 || level == 14;
      EXPECT_EQ(musicOffer->gameObject().activeSelf(), trackOffer);
      EXPECT_EQ(themesOffer->gameObject().activeSelf(), level == 21);
      if (level == 7) {
        EXPECT_EQ(prefs->GetInt("Track1Status", -1), 0);  // revealed before anything is chosen
        game.Tap(*musicOffer->unlockButton);              // taken at once, no video first
        EXPECT_FALSE(musicOffer->gameObject().activeSelf());
        EXPECT_EQ(prefs->GetInt("CurrentTrackIndex", 0), 1);
        EXPECT_EQ(Statuses(*prefs, "Track", 3), (std::vector<int>{1, 2, -1}));
        EXPECT_EQ(sidebar->UnlockedTracks(), (std::vector<int>{0, 1}));
        // The sidebar steps before the shop has ever been shown, so its cards have never woken:
        // still exactly one Selected track.
        eng::Button* next = ButtonUnder(sidebar->gameObject(), "Next");
        ASSERT_NE(next, nullptr);
        game.Tap(*next);
        EXPECT_EQ(Statuses(*prefs, "Track", 3), (std::vector<int>{2, 1, -1}));
        game.Tap(*next);
        EXPECT_EQ(Statuses(*prefs, "Track", 3), (std::vector<int>{1, 2, -1}));
      } else if (level == 14) {
        game.Tap(*musicOffer->cancelButton);
        EXPECT_FALSE(musicOffer->gameObject().activeSelf());
        EXPECT_EQ(Statuses(*prefs, "Track", 3), (std::vector<int>{1, 2, 0}));
        EXPECT_EQ(MusicManager::AudioSrc()->clip->name, game.Get<MusicManager>()->clips[1]);
      } else if (level == 21) {
        EXPECT_EQ(prefs->GetInt("Themes1Status", -1), 0);
        game.Tap(*themesOffer->unlockButton);
        EXPECT_FALSE(themesOffer->gameObject().activeSelf());
        EXPECT_EQ(Statuses(*prefs, "Themes", 3), (std::vector<int>{1, 2, -1}));
        EXPECT_EQ(game.Get<ThemesManager>()->CurrentBackgroundIndex(), 1);
      }
    }
    ASSERT_EQ(game.manager()->CurrentLevel(), 23);

    // The shop: preview the declined track 2, then select track 0.
    game.Tap(*ButtonNamed(game, "Shop Button"));
    game.Run(30);
    Track* declined = shop->TrackAt(2);
    ASSERT_TRUE(declined->previewButton->gameObject().activeInHierarchy());
    game.Tap(*declined->previewButton);
    EXPECT_EQ(declined->Status(), static_cast<int>(ItemStatus::Previewing));
    EXPECT_EQ(MusicManager::AudioSrc()->clip->name, game.Get<MusicManager>()->clips[2]);
    game.Tap(*shop->TrackAt(0)->trackButton);
    EXPECT_EQ(prefs->GetInt("CurrentTrackIndex", -1), 0);
    EXPECT_EQ(declined->Status(), 0);
    game.Tap(*ButtonUnder(shop->gameObject(), "Close"));
    game.Run(30);
    EXPECT_FALSE(shop->gameObject().activeSelf());

    // The sidebar steps from track 0 to the next unlocked one, track 1, and wraps back.
    eng::Button* next = ButtonUnder(sidebar->gameObject(), "Next");
    ASSERT_NE(next, nullptr);
    game.Tap(*next);
    EXPECT_EQ(prefs->GetInt("CurrentTrackIndex", -1), 1);
    game.Tap(*next);
    EXPECT_EQ(prefs->GetInt("CurrentTrackIndex", -1), 0);
    game.Tap(*next);
    EXPECT_EQ(prefs->GetInt("CurrentTrackIndex", -1), 1);
    EXPECT_EQ(MusicManager::AudioSrc()->clip->name, game.Get<MusicManager>()->clips[1]);

    tracks = Statuses(*prefs, "Track", 11);
    themes = Statuses(*prefs, "Themes", 6);
    EXPECT_EQ(tracks, (std::vector<int>{1, 2, 0, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(themes, (std::vector<int>{1, 2, -1, -1, -1, -1}));
  }

  // A new run on the same store.
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(store);
  Game game(*prefs);
  ASSERT_TRUE(game.RunUntilPlaying());
  game.Run(2);
  EXPECT_EQ(game.manager()->CurrentLevel(), 23);
  EXPECT_EQ(game.Get<MusicManager>()->CurrentClipIndex(), 1);
  EXPECT_EQ(MusicManager::AudioSrc()->clip->name, game.Get<MusicManager>()->clips[1]);
  EXPECT_TRUE(MusicManager::AudioSrc()->IsPlaying());
  ThemesManager* background = game.Get<ThemesManager>();
  EXPECT_EQ(background->CurrentBackgroundIndex(), 1);
  ASSERT_NE(background->background->sprite, nullptr);
  EXPECT_EQ(background->background->sprite->texture, "themes/theme1.png");
  EXPECT_EQ(Statuses(*prefs, "Track", 11), tracks);
  EXPECT_EQ(Statuses(*prefs, "Themes", 6), themes);
  EXPECT_EQ(game.Get<MusicSidebar>()->UnlockedTracks(), (std::vector<int>{0, 1}));
  EXPECT_FALSE(game.Get<NewMusicPanel>()->gameObject().activeSelf());
  EXPECT_FALSE(game.Get<NewThemesPanel>()->gameObject().activeSelf());
}

}  // namespace
