// Track and theme cards in the open shop: how each status looks, what each press does, and
// that exactly one track and one theme stay Selected.
#include "shop/shop_fixture.h"

namespace {

using shoptest::ShopFixture;

// Drives the shop's cards by presses and checks three things that must agree: the card's look, the
// status in the store and the track being heard. Statuses are written to the store before Build,
// then the shop is opened and cards are tapped. In the store -1 is Unknown, 0 Locked, 1 Unlocked
// and 2 Selected, while Previewing lives only on the card. Heard gives the index of the playing
// track. Two parameterised suites cover the looks, one row for each stored value, and the other
// tests follow the changes between statuses.
struct TrackLook {
  int stored;
  const char* name;  // the name line
  bool unlock, preview, dashed, selectable, pin, previewIcon, spectrum;
};

class TrackCardLooks : public ShopFixture, public testing::WithParamInterface<TrackLook> {};

// Card 3 stands for them all. Indices start at 0 and names at 1, so its name line reads "Track 4"
// once the track is known.
TEST_P(TrackCardLooks, StoredStatusDrawsItsRow) {
  const TrackLook& want = GetParam();
  prefs_.SetInt("Track3Status", want.stored);
  Build();
  OpenShop();
  Track& card = TrackCard(3);
  EXPECT_EQ(TextOf(card.trackNameTxt), want.name);
  EXPECT_EQ(Shown(card.unlockButton), want.unlock);
  EXPECT_EQ(Shown(card.previewButton), want.preview);
  // The outline is the sprite of the card's own image, so one of two sprites is expected there and
  // no child is shown or hidden.
  EXPECT_EQ(card.gameObject().GetComponent<eng::Image>()->sprite,
            want.dashed ? card.containerDashed : card.container);
  EXPECT_EQ(card.trackButton->interactable, want.selectable);
  EXPECT_EQ(Shown(card.pin), want.pin);
  EXPECT_EQ(Shown(card.previewIcon), want.previewIcon);
  EXPECT_EQ(Shown(card.spectrum), want.spectrum);
}

// A damaged value (7, or the never-stored Previewing) reads as Unknown.
INSTANTIATE_TEST_SUITE_P(
    Statuses, TrackCardLooks,
    testing::Values(TrackLook{-1, "?????", false, false, true, false, false, true, false},
                    TrackLook{0, "Track 4", true, true, true, false, false, true, false},
                    TrackLook{1, "Track 4", false, false, false, true, false, true, false},
                    TrackLook{2, "Track 4", false, false, false, false, true, true, false},
                    TrackLook{7, "?????", false, false, true, false, false, true, false},
                    TrackLook{3, "?????", false, false, true, false, false, true, false}));

// With nothing stored, track 0 still counts as Selected. Its button is off because the track in
// use cannot be selected again.
TEST_F(ShopFixture, FreshInstallShowsTrackZeroSelectedAndTheRestUnknown) {
  Build();
  OpenShop();
  EXPECT_TRUE(Shown(TrackCard(0).pin));
  EXPECT_FALSE(TrackCard(0).trackButton->interactable);
  for (int i = 1; i < shoptest::kTracks; ++i) {
    EXPECT_EQ(TextOf(TrackCard(i).trackNameTxt), "?????") << i;
    EXPECT_FALSE(Shown(TrackCard(i).unlockButton)) << i;
    EXPECT_FALSE(Shown(TrackCard(i).previewButton)) << i;
  }
  EXPECT_EQ(Heard(), 0);
}

// Follows a preview from card 3 to card 4 and then to its end. Only the card and the music may
// change on the way, so the store is checked at each stage.
TEST_F(ShopFixture, PreviewPressesSwitchTheMusicAndTheCards) {
  StoreTracks({2, 1, -1, 0, 0});
  Build();
  OpenShop();
  Tap(*TrackCard(3).previewButton);
  EXPECT_EQ(TrackCard(3).Status(), static_cast<int>(ItemStatus::Previewing));
  EXPECT_FALSE(Shown(TrackCard(3).previewIcon));
  EXPECT_TRUE(Shown(TrackCard(3).spectrum));
  EXPECT_TRUE(Shown(TrackCard(3).unlockButton));
  EXPECT_EQ(TrackStatus(3), 0);  // a preview is never stored
  EXPECT_EQ(Heard(), 3);

  // Another preview: card 3 goes back to Locked (stored), card 4 previews, track 4 plays.
  Tap(*TrackCard(4).previewButton);
  EXPECT_EQ(TrackCard(3).Status(), 0);
  EXPECT_TRUE(Shown(TrackCard(3).previewIcon));
  EXPECT_EQ(TrackCard(4).Status(), static_cast<int>(ItemStatus::Previewing));
  EXPECT_EQ(Heard(), 4);
  // The recorded index stays on track 0 while track 4 is heard, so ending the preview can find its
  // way back.
  EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", 0), 0);

  // The same control again ends the preview: the track in use plays, nothing recorded changes.
  Tap(*TrackCard(4).previewButton);
  EXPECT_EQ(TrackCard(4).Status(), 0);
  EXPECT_FALSE(ui_.shopManager->IsPreviewingTrack());
  EXPECT_EQ(Heard(), 0);
  // StoreTracks wrote five statuses, and the six tracks after them read as -1.
  EXPECT_EQ(TrackStatuses(), (std::vector<int>{2, 1, -1, 0, 0, -1, -1, -1, -1, -1, -1}));
}

// Selecting takes two status changes, the old track from 2 to 1 and the new one from 1 to 2. Here
// {2, 1, 1} becomes {1, 1, 2}, and the index, music and sidebar follow.
TEST_F(ShopFixture, SelectPressMovesTheSinglySelectedTrack) {
  StoreTracks({2, 1, 1});
  Build();
  OpenShop();
  Tap(TrackCard(2));
  EXPECT_EQ(TrackCard(0).Status(), 1);
  EXPECT_EQ(TrackCard(2).Status(), 2);
  EXPECT_TRUE(Shown(TrackCard(2).pin));
  EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", 0), 2);
  EXPECT_EQ(CountSelected(TrackStatuses()), 1);
  EXPECT_EQ(Heard(), 2);
  EXPECT_EQ(TextOf(ui_.musicSidebar->currentTrackText), "Track 3");

  // A press on a card that cannot be selected (the one in use, or an unknown one) does nothing.
  Tap(TrackCard(2));
  Tap(TrackCard(5));
  // The same list as after the first press, with track 5 still unknown.
  EXPECT_EQ(TrackStatuses(), (std::vector<int>{1, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1}));
}

// Unlocking takes the card from Previewing straight to Unlocked, but the music belongs to the
// preview and must not stop with it.
TEST_F(ShopFixture, UnlockDuringAPreviewKeepsThePreviewPlaying) {
  StoreTracks({2, -1, 0});
  Build();
  OpenShop();
  Tap(*TrackCard(2).previewButton);
  // Started after the preview press, so it holds only what the unlock logs.
  eng::LogCapture log;
  Tap(*TrackCard(2).unlockButton);
  EXPECT_EQ(TrackCard(2).Status(), 1);
  EXPECT_EQ(TrackStatus(2), 1);
  EXPECT_FALSE(Shown(TrackCard(2).unlockButton));
  EXPECT_TRUE(TrackCard(2).trackButton->interactable);
  EXPECT_EQ(Heard(), 2);         // the preview goes on
  EXPECT_EQ(TrackStatus(0), 2);  // and the track in use is still the one in use
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "rewarded"));  // a track card logs nothing
  // The sidebar has it at once; the preview still plays.
  EXPECT_EQ(ui_.musicSidebar->UnlockedTracks(), (std::vector<int>{0, 2}));
  EXPECT_EQ(Heard(), 2);
}

// Calls the card methods directly, since the buttons would not offer these actions: deselecting a
// track that is merely Unlocked, and ending previews that never began.
TEST_F(ShopFixture, CardOperationsThatDoNotApplyChangeNothing) {
  StoreTracks({2, 1});
  Build();
  OpenShop();
  Track& unlocked = TrackCard(1);
  unlocked.UnSelect();
  unlocked.StopPreviewTrack();
  TrackCard(0).StopPreviewTrack();
  EXPECT_EQ(TrackStatuses()[0], 2);
  EXPECT_EQ(TrackStatuses()[1], 1);
  // Track 2 was not in the stored list, and a call that does nothing must not write a status for
  // it.
  EXPECT_FALSE(prefs_.HasKey("Track2Status"));
  // Without a preview, ending one leaves the music alone (it does not restart).
  const float before = [] {
    float out[2];
    eng::DefaultMixer().Mix(out, 1);
    return out[0];
  }();
  ui_.shopManager->StopPreviewTrack();
  // A non-zero sample shows that sound was already being produced before the call.
  EXPECT_NE(before, 0.0f);
  EXPECT_EQ(Heard(), 0);
}

// The enumerators double as indices into the arrays of sprites in the test below, so their order
// must match the order there.
struct ThemeLook {
  int stored;
  enum Picture { Unknown, Gray, Colour } picture;
  bool unlock, selectable;
  enum Outline { Dashed, Plain, Selected } outline;
};

class ThemeCardLooks : public ShopFixture, public testing::WithParamInterface<ThemeLook> {};

TEST_P(ThemeCardLooks, StoredStatusDrawsItsRow) {
  const ThemeLook& want = GetParam();
  prefs_.SetInt("Themes2Status", want.stored);
  Build();
  OpenShop(false);
  Themes& card = ThemeCard(2);
  // Entry order follows Picture: Gray is 1 and picks the colourless thumbnail of theme 2, Colour
  // is 2 and picks the full one.
  const eng::SpritePtr pictures[] = {card.thumbnailUnknown, card._thumbnailNoColor[2], card.thumbnails[2]};
  const eng::SpritePtr outlines[] = {card.containerDashed, card.container, card.containerSelected};
  EXPECT_EQ(card._thumbnail->sprite, pictures[want.picture]);
  EXPECT_EQ(Shown(card._unlockButton), want.unlock);
  EXPECT_EQ(card._themesButton->interactable, want.selectable);
  EXPECT_EQ(card._outline->sprite, outlines[want.outline]);
}

// Stored 5 is no known status and must look exactly like -1. Only status 1 can be selected, and
// only status 0 offers the unlock button.
INSTANTIATE_TEST_SUITE_P(Statuses, ThemeCardLooks,
                         testing::Values(ThemeLook{-1, ThemeLook::Unknown, false, false, ThemeLook::Dashed},
                                         ThemeLook{0, ThemeLook::Gray, true, false, ThemeLook::Dashed},
                                         ThemeLook{1, ThemeLook::Colour, false, true, ThemeLook::Plain},
                                         ThemeLook{2, ThemeLook::Colour, false, false, ThemeLook::Selected},
                                         ThemeLook{5, ThemeLook::Unknown, false, false, ThemeLook::Dashed}));

// For a theme, unlocking and selecting are separate presses, so the background must hold still
// after the first and change after the second.
TEST_F(ShopFixture, ThemeUnlockThenSelectChangesTheBackground) {
  StoreThemes({2, 0});
  Build();
  OpenShop(false);
  eng::LogCapture log;
  Tap(*ThemeCard(1)._unlockButton);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "rewarded"));
  EXPECT_EQ(ThemesStatus(1), 1);  // unlocked, not selected
  EXPECT_EQ(ThemesStatus(0), 2);
  EXPECT_EQ(ui_.background->sprite, ui_.themesManager->backgrounds[0]);

  Tap(ThemeCard(1));
  EXPECT_EQ(ThemesStatuses(), (std::vector<int>{1, 2, -1, -1, -1, -1}));
  EXPECT_EQ(prefs_.GetInt("CurrentThemesIndex", 0), 1);
  EXPECT_EQ(ui_.background->sprite, ui_.themesManager->backgrounds[1]);
  EXPECT_EQ(ThemeCard(1)._outline->sprite, ThemeCard(1).containerSelected);
  // The theme that was in use drops to Unlocked, so it can be chosen again.
  EXPECT_TRUE(ThemeCard(0)._themesButton->interactable);
}

TEST_F(ShopFixture, ThemeUnSelectReadsTheStoreNotItsLastDrawing) {
  StoreThemes({2, 1});
  Build();
  OpenShop(false);
  // Another part selects theme 1 behind the card's back; the card still shows Unlocked.
  ui_.themesManager->ChangeThemes(1);
  EXPECT_EQ(ThemeCard(1).Status(), 1);
  // The store says 2 and the card says 1. Had the card trusted its own 1, it would have nothing to
  // undo and the store would keep 2.
  ThemeCard(1).UnSelect();
  EXPECT_EQ(ThemesStatus(1), 1);
  EXPECT_EQ(ThemeCard(1).Status(), 1);
}

// Works on the manager without opening the shop. Theme 2 goes from Locked straight to Selected,
// theme 0 drops to Unlocked, and theme 1 is left alone.
TEST_F(ShopFixture, ChangeThemesKeepsOneSelectedAndLeavesOtherStatuses) {
  StoreThemes({2, 1, 0});
  Build();
  ui_.themesManager->ChangeThemes(2);
  EXPECT_EQ(ThemesStatuses(), (std::vector<int>{1, 1, 2, -1, -1, -1}));
  EXPECT_EQ(prefs_.GetInt("CurrentThemesIndex", 0), 2);
  EXPECT_EQ(ui_.background->sprite, ui_.themesManager->backgrounds[2]);
}

// No status is stored for theme 4, so the background at start comes from the recorded index alone.
TEST_F(ShopFixture, RecordedThemeIsShownAtStart) {
  prefs_.SetInt("CurrentThemesIndex", 4);
  Build();
  EXPECT_EQ(ui_.background->sprite, ui_.themesManager->backgrounds[4]);
}

}  // namespace
