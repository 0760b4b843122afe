// The shop dialog's open and close animation, frame by frame, and the music switch seen from
// the shop's controls.
#include "shop/shop_fixture.h"

namespace {

using shoptest::ShopFixture;

glm::vec3 BoxAt(const ShopUi& ui) {
  return ui.shopMenu->box->transform().localPosition();
}

TEST_F(ShopFixture, OpeningSlidesTheBoxInAndFadesTheDimIn) {
  world_.camera().screenWidth = 720;
  world_.camera().screenHeight = 1281;
  Build();
  Tap(*ui_.shopButton);
  EXPECT_TRUE(ui_.dialog->activeSelf());
  EXPECT_EQ(BoxAt(ui_), glm::vec3(-720.0f, -1281.0f, 0.0f));
  EXPECT_LT(ui_.shopMenu->background->alpha, 0.1f);
  Seconds(0.09);  // the slide waits 0.1 s
  EXPECT_EQ(BoxAt(ui_).x, -720.0f);
  Seconds(0.3);
  EXPECT_EQ(BoxAt(ui_), glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(ui_.shopMenu->background->alpha, 1.0f);

  // Closing: towards (-W, -(H div 2)), then the dialog is hidden.
  ui_.shopMenu->CloseDialog();
  Seconds(0.1);
  EXPECT_TRUE(ui_.dialog->activeSelf());
  EXPECT_LT(BoxAt(ui_).x, -300.0f);  // ease-out: most of the way early
  Seconds(0.2);
  EXPECT_FALSE(ui_.dialog->activeSelf());
  EXPECT_EQ(BoxAt(ui_), glm::vec3(-720.0f, -640.0f, 0.0f));
  EXPECT_FLOAT_EQ(ui_.shopMenu->background->alpha, 0.0f);

  // Opening again starts over from the fixed start values.
  Tap(*ui_.shopButton);
  EXPECT_EQ(BoxAt(ui_), glm::vec3(-720.0f, -1281.0f, 0.0f));
  EXPECT_LT(ui_.shopMenu->background->alpha, 0.1f);
}

TEST_F(ShopFixture, CloseButtonEndsAPreviewAndClosesTheDialog) {
  StoreTracks({2, 0});
  Build();
  OpenShop();
  Tap(*TrackCard(1).previewButton);
  EXPECT_EQ(Heard(), 1);
  Tap(*ui_.closeButton);
  EXPECT_EQ(Heard(), 0);
  Seconds(0.4);
  EXPECT_FALSE(ui_.dialog->activeSelf());
  EXPECT_EQ(TrackStatus(1), 0);
}

TEST_F(ShopFixture, OpeningTheShopReloadsTheTrackCardsFromTheStore) {
  StoreTracks({2, 1});
  Build();
  OpenShop();
  Tap(*ui_.closeButton);
  Seconds(0.4);
  music_->PlayMusic(1);  // written behind the cards' back, as the track offer does
  EXPECT_EQ(TrackCard(1).Status(), 1);
  OpenShop();
  EXPECT_EQ(TrackCard(1).Status(), 2);
  EXPECT_EQ(TrackCard(0).Status(), 1);
  EXPECT_TRUE(Shown(TrackCard(1).pin));
}

// The shop's uses of the music player with music on and off: what is heard and what is
// recorded after each operation.
struct MusicCase {
  bool musicOn;
};

class ShopMusicSwitch : public ShopFixture, public testing::WithParamInterface<MusicCase> {};

TEST_P(ShopMusicSwitch, PreviewSelectAndToggle) {
  const bool on = GetParam().musicOn;
  prefs_.SetInt("MusicEnable", on ? 1 : 0);
  StoreTracks({2, 1, 0});
  Build();
  EXPECT_EQ(Heard(), on ? 0 : -1);
  OpenShop();
  ui_.shopManager->PreviewTrack(2);
  EXPECT_EQ(TrackCard(2).Status(), static_cast<int>(ItemStatus::Previewing));
  EXPECT_EQ(Heard(), on ? 2 : -1);
  ui_.shopManager->StopPreviewTrack();
  EXPECT_EQ(TrackCard(2).Status(), 0);
  EXPECT_EQ(Heard(), on ? 0 : -1);
  ui_.shopManager->SelectTrack(1);
  EXPECT_EQ(Heard(), on ? 1 : -1);
  EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", 0), 1);
  EXPECT_EQ(TrackStatuses()[1], 2);

  music_->MusicToggle();  // the settings button's call
  ui_.musicSidebar->UpdateSpectrumActive();
  EXPECT_EQ(Heard(), on ? -1 : 1);
  EXPECT_EQ(Shown(ui_.musicSidebar->musicSpectrum), !on);
  EXPECT_EQ(CountSelected(TrackStatuses()), 1);
  EXPECT_EQ(TrackStatuses()[1], 2);
}

INSTANTIATE_TEST_SUITE_P(Switch, ShopMusicSwitch, testing::Values(MusicCase{true}, MusicCase{false}));

}  // namespace
