// The offers of new content on leaving levels 7, 14, 21 ... 105: what each reveals and stores,
// the preview it plays, the labels it shows, taking it and declining it.
#include "level/game_manager.h"
#include "shop/shop_fixture.h"

namespace {

using shoptest::ShopFixture;

// Runs the offers made after certain levels, from the reveal to the answer. A test stores
// CurrentLevel as one more than the level just left, builds the scene, prepares the offer,
// activates its panel and lets a frame pass before tapping. Preparing moves the item to Locked,
// and a track offer also plays its track. Taking the offer makes the item Selected and the former
// one Unlocked, while declining leaves it Locked. The cases come from GameManager's level tables,
// so they follow any change made there.
struct OfferCase {
  int left;    // the level just left
  bool track;  // a track offer (else a theme offer)
  int item;    // the track or theme it reveals
};

// Item 0 is in use from the start and is never offered, so position p in a table reveals item p +
// 1. The first music level, 7, gives track 1.
std::vector<OfferCase> EveryOffer() {
  std::vector<OfferCase> cases;
  for (size_t p = 0; p < GameManager::unlockMusicLevels.size(); ++p)
    cases.push_back({GameManager::unlockMusicLevels[p], true, static_cast<int>(p) + 1});
  for (size_t p = 0; p < GameManager::unlockThemesLevels.size(); ++p)
    cases.push_back({GameManager::unlockThemesLevels[p], false, static_cast<int>(p) + 1});
  return cases;
}

class EveryOfferLevel : public ShopFixture, public testing::WithParamInterface<OfferCase> {};

// Both kinds of offer go through the same steps, and each branch also checks that the other kind's
// status key was not written.
TEST_P(EveryOfferLevel, PreparingRevealsStoresAndShowsTheItem) {
  const OfferCase& c = GetParam();
  // The game has already moved on when an offer is made: after level 7 the store holds 8.
  prefs_.SetInt("CurrentLevel", c.left + 1);
  Build();
  if (c.track) {
    NewMusicPanel& offer = *ui_.musicOffer;
    // Prepared while the panel is still hidden, so that it is complete when it appears.
    offer.UpdateNewMusic();
    offer.gameObject().SetActive(true);
    Frame();  // its start prepares it again: same result
    // The panel counts offered tracks from 0, whereas statuses and music count all tracks. For
    // track 1 this is 0 but Heard gives 1.
    EXPECT_EQ(offer.NewTrackIndex(), c.item - 1);
    EXPECT_EQ(TrackStatus(c.item), 0);
    EXPECT_EQ(TextOf(offer.trackName), "Track " + std::to_string(c.item + 1));
    EXPECT_EQ(Heard(), c.item);
    EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", 0), 0);
    EXPECT_FALSE(prefs_.HasKey("Themes" + std::to_string(c.item) + "Status"));
  } else {
    NewThemesPanel& offer = *ui_.themesOffer;
    offer.UpdateNewThemes();
    offer.gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(ThemesStatus(c.item), 0);
    // The panel's picture lists leave out theme 0, so theme 1 sits at position 0.
    EXPECT_EQ(offer.background->sprite, offer.backgrounds[static_cast<size_t>(c.item - 1)]);
    EXPECT_EQ(offer.newThemesThumbnail->sprite, offer.themesThumbnails[static_cast<size_t>(c.item - 1)]);
    ASSERT_NE(offer.background->sprite, nullptr);
    // Comparing the panel with its own list would not notice a list in the wrong order, so the
    // texture's name is checked against the theme's number too.
    EXPECT_EQ(offer.background->sprite->texture, "themes/theme" + std::to_string(c.item) + ".png");
    EXPECT_EQ(Heard(), 0);
    EXPECT_FALSE(prefs_.HasKey("Track" + std::to_string(c.item) + "Status"));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryOfferLevel, testing::ValuesIn(EveryOffer()));

// A real offer is prepared first, so there is a label and an index that a wrong level could
// disturb.
TEST_F(ShopFixture, LevelsOutsideTheTablesChangeNothing) {
  prefs_.SetInt("CurrentLevel", 15);  // level 14 left: track 2
  Build();
  ui_.musicOffer->UpdateNewMusic();
  const std::string shown = TextOf(ui_.musicOffer->trackName);
  // Neighbours of real offer levels, values past the last one, and zero and negative levels.
  for (int left : {0, 6, 8, 20, 22, 106, 112, -3}) {
    prefs_.SetInt("CurrentLevel", left + 1);
    ui_.musicOffer->UpdateNewMusic();
    ui_.themesOffer->UpdateNewThemes();
    EXPECT_EQ(TextOf(ui_.musicOffer->trackName), shown) << left;
    EXPECT_EQ(ui_.musicOffer->NewTrackIndex(), 1) << left;
  }
  // Only track 2, revealed by level 14, has moved from -1 to 0.
  EXPECT_EQ(TrackStatuses(), (std::vector<int>{2, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(ThemesStatuses(), (std::vector<int>{2, -1, -1, -1, -1, -1}));
}

// Taking an offer unlocks and selects in one press, unlike a card in the shop, which needs two.
TEST_F(ShopFixture, TakingTheTrackOfferMakesItTheTrackInUse) {
  prefs_.SetInt("CurrentLevel", 8);
  Build();
  ui_.musicOffer->UpdateNewMusic();
  ui_.musicOffer->gameObject().SetActive(true);
  Frame();
  eng::LogCapture log;
  Tap(*ui_.musicOffer->unlockButton);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "rewarded"));
  EXPECT_FALSE(ui_.musicOffer->gameObject().activeSelf());
  EXPECT_EQ(TrackStatuses()[0], 1);
  EXPECT_EQ(TrackStatuses()[1], 2);
  EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", 0), 1);
  EXPECT_EQ(Heard(), 1);
  // The sidebar's cycle has the new track before the shop is ever opened.
  EXPECT_EQ(ui_.musicSidebar->UnlockedTracks(), (std::vector<int>{0, 1}));
  EXPECT_EQ(TextOf(ui_.musicSidebar->currentTrackText), "Track 2");
  // The shop shows it as the one in use when it opens.
  OpenShop();
  EXPECT_EQ(TrackCard(1).Status(), 2);
  EXPECT_EQ(TrackCard(0).Status(), 1);
}

// Track 2 is in use instead of track 0, so going back to the right track cannot be mistaken for
// falling back to the first.
TEST_F(ShopFixture, DecliningTheTrackOfferReturnsToTheTrackInUse) {
  StoreTracks({1, -1, 2});
  prefs_.SetInt("CurrentTrackIndex", 2);
  prefs_.SetInt("CurrentLevel", 8);
  Build();
  ui_.musicOffer->UpdateNewMusic();
  ui_.musicOffer->gameObject().SetActive(true);
  Frame();
  // The offered track is previewed while the panel is open.
  EXPECT_EQ(Heard(), 1);
  Tap(*ui_.musicOffer->cancelButton);
  EXPECT_FALSE(ui_.musicOffer->gameObject().activeSelf());
  EXPECT_EQ(Heard(), 2);
  // Track 1 keeps the 0 it got from the reveal, and the selection has not moved.
  EXPECT_EQ(TrackStatuses(), (std::vector<int>{1, 0, 2, -1, -1, -1, -1, -1, -1, -1, -1}));
  // Still to be unlocked in the shop.
  OpenShop();
  EXPECT_TRUE(Shown(TrackCard(1).unlockButton));
  Tap(*TrackCard(1).unlockButton);
  EXPECT_EQ(TrackStatus(1), 1);
}

// Level 21 reveals theme 1. One press must bring the statuses, the recorded index and the
// background into step, although the test does not open the shop.
TEST_F(ShopFixture, TakingTheThemeOfferSelectsItThroughTheShop) {
  prefs_.SetInt("CurrentLevel", 22);
  Build();
  ui_.themesOffer->UpdateNewThemes();
  ui_.themesOffer->gameObject().SetActive(true);
  Frame();
  Tap(*ui_.themesOffer->unlockButton);
  EXPECT_FALSE(ui_.themesOffer->gameObject().activeSelf());
  EXPECT_EQ(ThemesStatuses(), (std::vector<int>{1, 2, -1, -1, -1, -1}));
  EXPECT_EQ(prefs_.GetInt("CurrentThemesIndex", 0), 1);
  EXPECT_EQ(ui_.background->sprite, ui_.themesManager->backgrounds[1]);
}

// Level 42 reveals theme 2. Closing the panel must keep that reveal, so the theme reads 0 and not
// -1.
TEST_F(ShopFixture, DecliningTheThemeOfferLeavesItLocked) {
  prefs_.SetInt("CurrentLevel", 43);
  Build();
  ui_.themesOffer->UpdateNewThemes();
  ui_.themesOffer->gameObject().SetActive(true);
  Frame();
  Tap(*ui_.themesOfferClose);
  EXPECT_FALSE(ui_.themesOffer->gameObject().activeSelf());
  EXPECT_EQ(ThemesStatuses(), (std::vector<int>{2, -1, 0, -1, -1, -1}));
  EXPECT_EQ(ui_.background->sprite, ui_.themesManager->backgrounds[0]);
}

// With music off nothing plays at any step, but every status changes as with music on.
TEST_F(ShopFixture, MusicOffOffersPlayNothingAndStillRecord) {
  // Stored before Build, so the scene starts with music already off.
  prefs_.SetInt("MusicEnable", 0);
  prefs_.SetInt("CurrentLevel", 15);
  Build();
  // Heard gives -1 when no track is playing.
  EXPECT_EQ(Heard(), -1);
  ui_.musicOffer->UpdateNewMusic();
  ui_.musicOffer->gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(Heard(), -1);
  EXPECT_EQ(TrackStatus(2), 0);
  Tap(*ui_.musicOffer->unlockButton);
  EXPECT_EQ(Heard(), -1);
  // Silence must not hold back the record: track 2 is Selected and track 0 Unlocked, just as with
  // music on.
  EXPECT_EQ(TrackStatuses()[2], 2);
  EXPECT_EQ(TrackStatuses()[0], 1);
  EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", 0), 2);
}

// Every control of an offer lies inside its card with room to spare, the decline control too:
// a control pressed against the card's bottom edge looks cut off.
TEST_F(ShopFixture, OfferControlsSitWellInsideTheirCards) {
  Build();
  constexpr float kLeastMargin = 40.0f;  // canvas units (13 px on a 360-wide screen)
  struct Control {
    const char* name;
    const eng::Button* button;
  };
  const Control controls[] = {{"track: unlock", ui_.musicOffer->unlockButton.get()},
                              {"track: not now", ui_.musicOffer->cancelButton.get()},
                              {"theme: unlock", ui_.themesOffer->unlockButton.get()},
                              {"theme: not now", ui_.themesOfferClose.get()}};
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    // These are assertions because the lines after them use the pointers, and a null one has to
    // end the test.
    ASSERT_NE(c.button, nullptr);
    const eng::GameObject* card = c.button->gameObject().parent();
    ASSERT_NE(card, nullptr);
    // The margins mean something only if the direct parent is the card itself and not some wrapper
    // around the button.
    ASSERT_EQ(card->name(), "Card");
    // Both rectangles are in canvas space, so their edges can be subtracted directly. With a card
    // starting at x = 100, a control must start at 140 or later.
    const eng::Rect inner = c.button->gameObject().GetComponent<eng::RectTransform>()->CanvasRect();
    const eng::Rect outer = card->GetComponent<eng::RectTransform>()->CanvasRect();
    EXPECT_GE(inner.min.x - outer.min.x, kLeastMargin);
    EXPECT_GE(outer.max.x - inner.max.x, kLeastMargin);
    EXPECT_GE(inner.min.y - outer.min.y, kLeastMargin);
    EXPECT_GE(outer.max.y - inner.max.y, kLeastMargin);
  }
}

}  // namespace
