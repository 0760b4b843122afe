// The skip-level and rating popups, and the store review behind the rating.
#include <memory>

#include "engine/image.h"
#include "game/level_flow_fixture.h"
#include "host/open_url.h"
#include "host/service_settings.h"
#include "host/store_review.h"
#include "level/popup_rate.h"
#include "level/popup_skip_level.h"
#include "services/recording_url_opener.h"

namespace level_flow {
namespace {

// Adds a recording URL opener to the level flow, so a test can read which pages a popup opened.
// The opener is a member and outlives the test body, while a review service is set by the test
// that needs one.
class Popups : public LevelFlow {
 protected:
  void SetUp() override {
    LevelFlow::SetUp();
    host::SetCurrentUrlOpener(&opener);
  }
  void TearDown() override {
    // Both pointers are cleared while the fixture still exists, so the next test does not start
    // with an opener or review service from this one.
    host::SetCurrentUrlOpener(nullptr);
    host::SetCurrentStoreReview(nullptr);
    LevelFlow::TearDown();
  }

  // Needs Build() first, because it adds the component to the panel that Build() made for the
  // manager. Call it once per test, since each call adds another PopupRate and five more stars.
  PopupRate& StartRate() {
    eng::GameObject& popup = *manager->popupRate;
    PopupRate& rate = popup.AddComponent<PopupRate>();
    rate.starFill = eng::MakeRectSprite("star", {1, 1});
    rate.starOutline = eng::MakeRectSprite("star_outline", {1, 1});
    for (int i = 0; i < 5; ++i) {
      eng::GameObject& star = world.CreateObject("Star", &popup);
      star.AddComponent<eng::RectTransform>();
      rate.stars.push_back(star.AddComponent<eng::Image>());
    }
    // Panel() left the popup inactive, so its sprites and stars are all in place before it is
    // shown and gets its first frame.
    popup.SetActive(true);
    Frame();
    return rate;
  }
  // One entry per star in list order, true where the star shows the filled sprite: three stars
  // chosen gives true, true, true, false, false.
  std::vector<bool> Filled(const PopupRate& rate) const {
    std::vector<bool> filled;
    for (const auto& star : rate.stars) filled.push_back(star->sprite == rate.starFill);
    return filled;
  }

  services::RecordingUrlOpener opener;
};

TEST_F(Popups, SkippingRunsNextLevelAndClosesThePopup) {
  AddTemplates({6, 7, 8});
  prefs.SetInt("CurrentLevel", 7);
  Build();
  eng::GameObject& popupObject = world.CreateObject("Popup Skip Level");
  PopupSkipLevel& skip = popupObject.AddComponent<PopupSkipLevel>();
  skip.gameManager = *manager;
  Frame();
  // No frame runs between this call and the checks, so the level change, the save and the closing
  // must all happen within the call.
  skip.ShowRewardAds();
  EXPECT_EQ(manager->CurrentLevel(), 8);
  EXPECT_EQ(Saved(), 8);
  EXPECT_FALSE(popupObject.activeSelf());
}

TEST_F(Popups, SkippingLevelFiveOpensTheRatingPopupAsAWinWould) {
  AddTemplates({5, 6});
  prefs.SetInt("CurrentLevel", 5);
  Build();
  PopupSkipLevel& skip = world.CreateObject("Popup Skip Level").AddComponent<PopupSkipLevel>();
  skip.gameManager = *manager;
  skip.ShowRewardAds();
  EXPECT_TRUE(manager->popupRate->activeSelf());
}

TEST_F(Popups, StarsFillUpToTheChosenOne) {
  AddTemplates({1});
  Build();
  PopupRate& rate = StartRate();
  // Five is the count before any star is touched; the zero case of RateThreshold rests on it.
  EXPECT_EQ(rate.NumStar(), 5);
  rate.SetStar(3);
  EXPECT_EQ(Filled(rate), (std::vector<bool>{true, true, true, false, false}));
  // Going down from 3 to 1 checks that stars 2 and 3 are emptied again, not only that new ones are
  // filled.
  rate.SetStar(1);
  EXPECT_EQ(Filled(rate), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(rate.NumStar(), 1);
}

struct RateCase {
  int stars;  // 0: confirmed without touching the stars
  bool opensStore;
};
class RateThreshold : public Popups, public testing::WithParamInterface<RateCase> {};

TEST_P(RateThreshold, ThreeOrMoreStarsOpenTheStorePageAndEveryRatingCloses) {
  AddTemplates({1});
  Build();
  PopupRate& rate = StartRate();
  // For 0 the call is left out, so the starting count of five is what gets rated and the store
  // page opens.
  if (GetParam().stars > 0) rate.SetStar(GetParam().stars);
  rate.Rate();
  EXPECT_FALSE(rate.gameObject().activeSelf());
  if (GetParam().opensStore) {
    // Comparing the whole list also checks that the page is opened just once.
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{host::StorePageAddress()}));
  } else {
    EXPECT_TRUE(opener.opened().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Ratings, RateThreshold,
                         testing::Values(RateCase{0, true}, RateCase{5, true}, RateCase{4, true},
                                         RateCase{3, true}, RateCase{2, false}, RateCase{1, false}));

// A review service that answers as a test says.
class ScriptedReview : public host::StoreReview {
 public:
  bool requestFails = false;
  bool launchFails = false;
  int launches = 0;
  // The client keeps a pointer to this object and reads the flags at each call, so a test can
  // change them between runs. The service must outlive its clients.
  std::unique_ptr<host::ReviewClient> CreateClient() override {
    struct Client : host::ReviewClient {
      ScriptedReview* owner;
      explicit Client(ScriptedReview* o) : owner(o) {}
      host::ReviewRequestResult RequestReviewFlow() override {
        host::ReviewRequestResult r;
        r.error = owner->requestFails;
        r.text = r.error ? "request failed" : "request ok";
        // A ticket is handed out only when the request succeeds.
        if (!r.error) r.ticket = host::ReviewFlowTicket{"t"};
        return r;
      }
      host::ReviewLaunchResult LaunchReviewFlow(const host::ReviewFlowTicket&) override {
        // Counted before the outcome is decided, so a failed launch still counts as one.
        ++owner->launches;
        return {owner->launchFails, owner->launchFails ? "launch failed" : "launch ok"};
      }
    };
    return std::make_unique<Client>(this);
  }
};

TEST_F(Popups, TheReviewFlowFallsBackToTheStorePageOnlyWhenItsLaunchFails) {
  AddTemplates({1});
  Build();
  PopupRate& rate = StartRate();
  ScriptedReview review;
  host::SetCurrentStoreReview(&review);
  // In order: all goes well, the launch fails, the request fails. Only the second opens the store
  // page; the third ends before any launch, so both its counts are 0.
  const struct {
    bool requestFails, launchFails;
    int launches;
    size_t storeOpens;
    const char* logged;
  } cases[] = {{false, false, 1, 0, "no err2"}, {false, true, 1, 1, "no err1"}, {true, false, 0, 0, "err1"}};
  for (const auto& c : cases) {
    review.requestFails = c.requestFails;
    review.launchFails = c.launchFails;
    // The service and the opener are shared by all passes, so their records are reset; the log
    // capture is new in each pass.
    review.launches = 0;
    opener.Clear();
    eng::LogCapture log;
    rate.StartReviewFlow();
    EXPECT_EQ(review.launches, c.launches);
    EXPECT_EQ(opener.opened().size(), c.storeOpens);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, c.logged));
  }
}

TEST_F(Popups, TheDesktopAndWebStandInOpensTheStorePageAsItsReviewFlow) {
  AddTemplates({1});
  Build();
  PopupRate& rate = StartRate();
  host::SetStorePageAddress("https://store.example.org/creasely");
  rate.StartReviewFlow();
  // The address is set outside the fixture, so it is put back to the settings' default here; the
  // opener has already recorded the one used.
  host::SetStorePageAddress(host::ServiceSettings{}.storePageAddress);
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://store.example.org/creasely"}));
}

}  // namespace
}  // namespace level_flow
