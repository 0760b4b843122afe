// A store edited by hand or damaged: every index read falls back to 0 and every unknown status
// is drawn as Unknown, each with one warning, and no list is read past its end.
#include "shop/shop_fixture.h"

namespace {

using shoptest::ShopFixture;

TEST_F(ShopFixture, IndicesOutsideTheirListsFallBackToZeroWithOneWarningEach) {
  prefs_.SetInt("CurrentThemesIndex", 9);
  prefs_.SetInt("CurrentTrackIndex", -4);
  eng::LogCapture log;
  Build();
  EXPECT_EQ(ui_.background->sprite, ui_.themesManager->backgrounds[0]);
  EXPECT_EQ(ui_.themesManager->CurrentBackgroundIndex(), 0);
  EXPECT_EQ(ui_.musicSidebar->CurrentTrackIndex(), 0);
  EXPECT_EQ(TextOf(ui_.musicSidebar->currentTrackText), "Track 1");
  // Read again and again (the sidebar refreshes, the shop opens): still one warning per key.
  ui_.musicSidebar->UpdateUnlockedTrack();
  OpenShop();
  Tap(*ui_.nextButton);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "CurrentThemesIndex = 9"), 1);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "shop: stored CurrentTrackIndex = -4"), 1);
  // The stored values are left as they were; only the game's own writes replace them.
  EXPECT_EQ(prefs_.GetInt("CurrentThemesIndex", 0), 9);
}

TEST_F(ShopFixture, UnknownStatusesAreDrawnUnknownAndNeverCountAsUnlocked) {
  StoreTracks({2, 9, 1, -7});
  StoreThemes({2, 44});
  eng::LogCapture log;
  Build();
  // 9 would pass "greater than 0"; it must not join the sidebar's cycle.
  EXPECT_EQ(ui_.musicSidebar->UnlockedTracks(), (std::vector<int>{0, 2}));
  OpenShop();
  EXPECT_EQ(TextOf(TrackCard(1).trackNameTxt), "?????");
  EXPECT_EQ(TrackCard(1).Status(), -1);
  EXPECT_EQ(TextOf(TrackCard(3).trackNameTxt), "?????");
  Tap(*ui_.themesTab);
  Frame();
  EXPECT_EQ(ThemeCard(1).Status(), -1);
  EXPECT_EQ(ThemeCard(1)._thumbnail->sprite, ThemeCard(1).thumbnailUnknown);
  Tap(*ui_.tracksTab);
  Tap(*ui_.themesTab);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Track1Status = 9"), 1);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Track3Status = -7"), 1);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Themes1Status = 44"), 1);
}

TEST_F(ShopFixture, NoSelectedTrackAtAllLeavesTheStepsSafe) {
  // Every status damaged: nothing is unlocked, not even the track in use.
  StoreTracks({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
  Build();
  EXPECT_TRUE(ui_.musicSidebar->UnlockedTracks().empty());
  Tap(*ui_.nextButton);
  Tap(*ui_.prevButton);
  EXPECT_EQ(TextOf(ui_.musicSidebar->prevTrackText), "No Track");
  EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", 0), 0);
}

TEST_F(ShopFixture, OperationsWithIndicesOutsideTheListsAreRefused) {
  Build();
  eng::LogCapture log;
  ui_.shopManager->SelectTrack(11);
  ui_.shopManager->PreviewTrack(-1);
  ui_.shopManager->SelectTheme(6);
  ui_.themesManager->ChangeThemes(-2);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no track card"), 2);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no theme card 6"), 1);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no theme -2"), 1);
  EXPECT_EQ(TrackStatuses()[0], 2);
  EXPECT_EQ(ThemesStatuses()[0], 2);
  EXPECT_FALSE(prefs_.HasKey("CurrentTrackIndex"));
  EXPECT_FALSE(ui_.shopManager->IsPreviewingTrack());
}

}  // namespace
