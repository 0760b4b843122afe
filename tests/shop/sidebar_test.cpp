// The music sidebar's stepping and wrap-around over the unlocked tracks, its labels, and its
// spectrum bars driven by what the mixer really hands out.
#include "shop/shop_fixture.h"
#include "shop/spectrum_indicator.h"

namespace {

using shoptest::ShopFixture;

std::string Name(int track) {
  return "Track " + std::to_string(track + 1);
}

struct Labels {
  std::string prev, current, next;
};

class SidebarTest : public ShopFixture {
 protected:
  Labels Shown() const {
    return {TextOf(ui_.musicSidebar->prevTrackText), TextOf(ui_.musicSidebar->currentTrackText),
            TextOf(ui_.musicSidebar->nextTrackText)};
  }
  void ExpectLabels(const std::string& prev, const std::string& current, const std::string& next) {
    const Labels l = Shown();
    EXPECT_EQ(l.prev, prev);
    EXPECT_EQ(l.current, current);
    EXPECT_EQ(l.next, next);
  }
};

TEST_F(SidebarTest, FreshInstallHasNoNeighboursAndTheStepsDoNothing) {
  Build();
  ExpectLabels("No Track", Name(0), "No Track");
  Tap(*ui_.nextButton);
  Tap(*ui_.prevButton);
  ExpectLabels("No Track", Name(0), "No Track");
  EXPECT_FALSE(prefs_.HasKey("CurrentTrackIndex"));
  EXPECT_FALSE(prefs_.HasKey("Track0Status"));
}

TEST_F(SidebarTest, StepsWrapAroundTheUnlockedTracks) {
  StoreTracks({1, 0, 1, -1, 1, 2});
  prefs_.SetInt("CurrentTrackIndex", 5);
  Build();
  EXPECT_EQ(ui_.musicSidebar->UnlockedTracks(), (std::vector<int>{0, 2, 4, 5}));
  ExpectLabels(Name(4), Name(5), Name(0));

  Tap(*ui_.nextButton);  // past the end: back to the first
  ExpectLabels(Name(5), Name(0), Name(2));
  EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", -1), 0);
  EXPECT_EQ(TrackStatuses(), (std::vector<int>{2, 0, 1, -1, 1, 1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(Heard(), 0);

  Tap(*ui_.prevButton);  // before the first: the last
  ExpectLabels(Name(4), Name(5), Name(0));
  EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", -1), 5);
  Tap(*ui_.prevButton);
  ExpectLabels(Name(2), Name(4), Name(5));
  EXPECT_EQ(Heard(), 4);
  EXPECT_EQ(CountSelected(TrackStatuses()), 1);
}

TEST_F(SidebarTest, TwoTracksNameTheOtherOnBothSides) {
  StoreTracks({2, -1, -1, 1});
  Build();
  ExpectLabels(Name(3), Name(0), Name(3));
  Tap(*ui_.nextButton);
  ExpectLabels(Name(0), Name(3), Name(0));
  Tap(*ui_.prevButton);
  ExpectLabels(Name(3), Name(0), Name(3));
  EXPECT_EQ(Heard(), 0);
}

TEST_F(SidebarTest, SelectingInTheShopRefreshesTheSidebar) {
  StoreTracks({2, 1, 1});
  Build();
  OpenShop();
  Tap(TrackCard(1));
  ExpectLabels(Name(0), Name(1), Name(2));
}

TEST_F(SidebarTest, UnlockingACardInTheShopAddsItsTrackAtOnce) {
  StoreTracks({2, 0});
  Build();
  OpenShop();
  ASSERT_EQ(ui_.musicSidebar->UnlockedTracks(), (std::vector<int>{0}));
  Tap(*TrackCard(1).unlockButton);
  EXPECT_EQ(ui_.musicSidebar->UnlockedTracks(), (std::vector<int>{0, 1}));
  ExpectLabels(Name(1), Name(0), Name(1));
}

TEST_F(SidebarTest, ATrackInUseThatIsNotUnlockedLeavesThePositionWhereItWas) {
  StoreTracks({1, 1, 2, 0});
  prefs_.SetInt("CurrentTrackIndex", 2);
  Build();
  ExpectLabels(Name(1), Name(2), Name(0));  // position 2 of {0, 1, 2}
  // Track 3 is only revealed (a damaged store, or a change behind the shop's back).
  prefs_.SetInt("CurrentTrackIndex", 3);
  ui_.musicSidebar->UpdateUnlockedTrack();
  // The neighbours are those of the kept position; the name is that of the track in use.
  ExpectLabels(Name(1), Name(3), Name(0));
  Tap(*ui_.nextButton);  // from position 2: wraps to the first
  EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", -1), 0);
}

TEST_F(SidebarTest, SpectrumFollowsTheMusicSwitch) {
  Build();
  EXPECT_TRUE(ShopFixture::Shown(ui_.musicSidebar->musicSpectrum));
  prefs_.SetInt("MusicEnable", 0);
  ui_.musicSidebar->UpdateSpectrumActive();
  EXPECT_FALSE(ShopFixture::Shown(ui_.musicSidebar->musicSpectrum));
}

TEST_F(SidebarTest, SpectrumIsHiddenWhenMusicIsOffAtStart) {
  prefs_.SetInt("MusicEnable", 0);
  Build();
  EXPECT_FALSE(ShopFixture::Shown(ui_.musicSidebar->musicSpectrum));
}

// The bars rise with the music the platform pulls and settle when nothing is pulled.
TEST_F(SidebarTest, SpectrumBarsMoveWithTheMixedOutput) {
  Build();
  auto* spectrum = ui_.musicSidebar->musicSpectrum->GetComponent<SpectrumIndicator>();
  ASSERT_NE(spectrum, nullptr);
  Frame();
  EXPECT_FLOAT_EQ(spectrum->BarScale(0), SpectrumIndicator::REST_SCALE);
  std::vector<float> out(2 * 800);
  for (int i = 0; i < 5; ++i) {
    eng::DefaultMixer().Mix(out.data(), 800);  // what an audio callback pulls in a frame
    Frame();
  }
  // Track 0 is a constant (1000 / 32768 at volume 0.7): all of it lands in the lowest band.
  const float level = 1000.0f / 32768.0f * MusicManager::MUSIC_VOLUME;
  EXPECT_NEAR(spectrum->BarScale(0), SpectrumIndicator::TargetScale(level), 0.02f);
  EXPECT_GT(spectrum->BarScale(0), 0.4f);
  EXPECT_FLOAT_EQ(spectrum->BarScale(3), SpectrumIndicator::REST_SCALE);
  EXPECT_NEAR(ui_.musicSidebar->musicSpectrum->FindChild("Bar0")->transform().localScale().y,
              spectrum->BarScale(0), 1e-6f);
  Seconds(1.0);  // nothing pulled: the bars fall back
  EXPECT_FLOAT_EQ(spectrum->BarScale(0), SpectrumIndicator::REST_SCALE);
}

TEST(SpectrumIndicatorScale, DecibelScaleFromRestToFull) {
  EXPECT_FLOAT_EQ(SpectrumIndicator::TargetScale(0.0f), SpectrumIndicator::REST_SCALE);
  EXPECT_FLOAT_EQ(SpectrumIndicator::TargetScale(1e-4f), SpectrumIndicator::REST_SCALE);  // -80 dB
  EXPECT_FLOAT_EQ(SpectrumIndicator::TargetScale(1.0f), 1.0f);
  const float mid = SpectrumIndicator::TargetScale(0.02f);  // about -34 dB
  EXPECT_GT(mid, 0.3f);
  EXPECT_LT(mid, 0.7f);
}

}  // namespace
