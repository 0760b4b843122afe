// The whole game on a loop that sleeps as the frame driver says: the real FrameDriver::Step on
// a clock that jumps over each timed sleep, where a wait for an event with no event coming is a
// hang (a window would sit on the last picture until the player moved the pointer). With sound
// and music off (no audio device to wake the loop) and on, each thing a player starts plays to
// its end with no input after the one that starts it, and the game then rests. A change of the
// network's state is an outside event: it wakes the sleeping loop as input does.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/game_fixture.h"
#include "engine/input.h"
#include "host/store_review.h"
#include "settings/item_status.h"
#include "settings/music_manager.h"
#include "shop/music_sidebar.h"
#include "shop/new_music_panel.h"
#include "shop/new_themes_panel.h"
#include "shop/shop_manager.h"
#include "shop/themes.h"
#include "shop/themes_manager.h"
#include "shop/track.h"

namespace {

using game_test::Game;
using Check = ::testing::AssertionResult;

// Frames the loop may take to reach the end of what was started (the end sequence takes two
// seconds of game time; asleep, a frame may cover much more).
constexpr int kLimit = 1200;

// A tap on `button`, which must be there.
Check TapOn(Game& game, eng::Button* button, const std::string& what) {
  if (!button) return ::testing::AssertionFailure() << "no " << what;
  game.Tap(*button);
  return ::testing::AssertionSuccess();
}

Check TapUnder(Game& game, const eng::GameObject* root, const std::string& name) {
  return TapOn(game, root ? Game::ButtonUnder(*root, name) : nullptr, "\"" + name + "\" control");
}

// What the sidebar offers; empty without one.
std::vector<int> SidebarTracks(const Game& game) {
  const MusicSidebar* sidebar = game.Get<MusicSidebar>();
  return sidebar ? sidebar->UnlockedTracks() : std::vector<int>{};
}

int BackgroundIndex(const Game& game) {
  const ThemesManager* background = game.Get<ThemesManager>();
  return background ? background->CurrentBackgroundIndex() : -1;
}

bool ActiveSelf(const eng::Component* c) {
  return c && c->gameObject().activeSelf();
}

// Runs the sleeping loop without input until `done`, which it must reach without ever waiting
// for an event (a real loop would block there for good); then the game must come to rest.
Check PlaysToItsEnd(Game& game, const std::function<bool()>& done, const std::string& what) {
  const uint64_t hangsBefore = game.platform().hangs();
  const int frames = game.RunUntil([&] { return done() || game.platform().hangs() != hangsBefore; }, kLimit);
  if (game.platform().hangs() != hangsBefore) {
    return ::testing::AssertionFailure() << "before " << what << " the loop waited for input";
  }
  if (frames < 0) return ::testing::AssertionFailure() << what << " never happened";
  if (game.RunUntil([&] { return game.world().IsIdle(); }, kLimit) < 0) {
    return ::testing::AssertionFailure() << "after " << what << " the game never rested";
  }
  return ::testing::AssertionSuccess();
}

bool InPlay(Game& game, int level) {
  GameManager* m = game.manager();
  return m && m->CurrentLevel() == level && !m->IsEnding() && game.controller();
}

struct Flow {
  const char* name;
  int level;                                     // the saved level the game starts on
  std::function<void(eng::Preferences&)> saved;  // more saved state, or null
  std::function<Check(Game&, eng::Preferences&)> play;
};
void PrintTo(const Flow& flow, std::ostream* os) {
  *os << flow.name;
}

// Leaves the level in play by the space key and waits for the next one.
Check MoveOnByKey(Game& game) {
  const int level = game.CurrentLevel();
  game.Key(eng::Key::Space);
  return PlaysToItsEnd(
      game, [&] { return InPlay(game, level + 1); }, "the next level");
}

Check OpenShop(Game& game) {
  const eng::GameObject* button = game.Find("Shop Button");
  Check tapped = TapOn(game, button ? button->GetComponent<eng::Button>() : nullptr, "shop button");
  if (!tapped) return tapped;
  return PlaysToItsEnd(
      game, [&] { return ActiveSelf(game.Get<ShopManager>()); }, "the shop opening");
}

// Arrives at level 6, where the rating popup opens, and answers it by `control`.
Check AnswerRating(Game& game, const char* control, size_t storeVisits) {
  Check moved = MoveOnByKey(game);
  if (!moved) return moved;
  eng::GameObject* popup = game.Find("Popup Rate");
  if (!popup) return ::testing::AssertionFailure() << "no rating popup on arriving at level 6";
  Check tapped = TapUnder(game, popup, control);
  if (!tapped) return tapped;
  Check closed = PlaysToItsEnd(
      game, [&] { return !popup->activeInHierarchy(); }, "the popup closing");
  if (!closed) return closed;
  const std::vector<std::string> expected(storeVisits, host::StorePageAddress());
  if (game.opener.opened() != expected)
    return ::testing::AssertionFailure() << game.opener.opened().size() << " addresses opened";
  return ::testing::AssertionSuccess();
}

const Flow kFlows[] = {
    {"AWinMovesOnToTheNextLevel", 1, nullptr,
     [](Game& game, eng::Preferences& prefs) -> Check {
       Check played = game.PlaySolution();
       if (!played) return played;
       Check ended = PlaysToItsEnd(
           game, [&] { return InPlay(game, 2); }, "level 2 after the win");
       if (ended && prefs.GetInt("CurrentLevel", 0) != 2)
         return ::testing::AssertionFailure() << "level 2 not saved";
       return ended;
     }},
    {"TheSpaceKey", 1, nullptr, [](Game& game, eng::Preferences&) { return MoveOnByKey(game); }},
    {"ASkip", 1, nullptr,
     [](Game& game, eng::Preferences&) -> Check {
       const eng::GameObject* skip = game.Find("Skip Button");
       Check tapped = TapOn(game, skip ? skip->GetComponent<eng::Button>() : nullptr, "skip button");
       if (!tapped) return tapped;
       eng::GameObject* popup = game.Find("Popup Skip Level");
       if (!popup) return ::testing::AssertionFailure() << "the skip popup did not open";
       tapped = TapUnder(game, popup, "Confirm");
       if (!tapped) return tapped;
       return PlaysToItsEnd(
           game, [&] { return InPlay(game, 2) && !popup->activeInHierarchy(); }, "level 2 after the skip");
     }},
    {"AnOfferTaken", 7, nullptr,
     [](Game& game, eng::Preferences& prefs) -> Check {
       Check moved = MoveOnByKey(game);
       if (!moved) return moved;
       NewMusicPanel* offer = game.Get<NewMusicPanel>();
       if (!ActiveSelf(offer)) return ::testing::AssertionFailure() << "no offer on leaving level 7";
       Check tapped = TapOn(game, offer->unlockButton.get(), "unlock control");
       if (!tapped) return tapped;
       return PlaysToItsEnd(
           game,
           [&] {
             return !ActiveSelf(game.Get<NewMusicPanel>()) && prefs.GetInt("CurrentTrackIndex", 0) == 1 &&
                    SidebarTracks(game) == std::vector<int>{0, 1};
           },
           "track 1 taken and in the sidebar");
     }},
    {"AnOfferDeclined", 21, nullptr,
     [](Game& game, eng::Preferences& prefs) -> Check {
       Check moved = MoveOnByKey(game);
       if (!moved) return moved;
       NewThemesPanel* offer = game.Get<NewThemesPanel>();
       if (!ActiveSelf(offer)) return ::testing::AssertionFailure() << "no offer on leaving level 21";
       Check tapped = TapUnder(game, &offer->gameObject(), "Close");
       if (!tapped) return tapped;
       return PlaysToItsEnd(
           game,
           [&] {
             return !ActiveSelf(game.Get<NewThemesPanel>()) && prefs.GetInt("Themes1Status", -1) == 0 &&
                    BackgroundIndex(game) == 0;
           },
           "the offer closed, theme 1 left locked");
     }},
    // The network comes and goes while the game rests: each change wakes the loop, as input
    // does, so the popup follows it with no touch; a second loss brings it back once closed.
    {"TheNetworkGoingAndComing", 1, nullptr,
     [](Game& game, eng::Preferences&) -> Check {
       eng::GameObject* popup = game.manager() ? game.manager()->popupNoInternet.get() : nullptr;
       if (!popup) return ::testing::AssertionFailure() << "no no-internet popup";
       // The change, then the popup as `shown` wants it within a frame of game time: a loop
       // that slept through to its next timed wait would be late.
       const auto follows = [&](bool reachable, bool shown, const std::string& what) -> Check {
         const double changedAt = game.platform().Time();
         double seenAt = -1.0;
         game.reachability.SetReachable(reachable);
         Check step = PlaysToItsEnd(
             game,
             [&] {
               if (seenAt < 0.0 && popup->activeInHierarchy() == shown) seenAt = game.platform().Time();
               return seenAt >= 0.0;
             },
             what);
         if (step && seenAt - changedAt > 2 * game.platform().stepSeconds())
           return ::testing::AssertionFailure() << what << " came " << seenAt - changedAt << " s late";
         return step;
       };
       Check step = follows(false, true, "the popup at the first loss");
       if (step) step = TapUnder(game, popup, "Close");
       if (step)
         step = PlaysToItsEnd(
             game, [&] { return !popup->activeInHierarchy(); }, "the popup closing");
       if (step) step = follows(true, false, "the network back");
       if (step) step = follows(false, true, "the popup at the second loss");
       if (step) step = follows(true, false, "the popup gone with the network back");
       return step;
     }},
    // The untouched stars read five: "Rate" opens the store page, the close control nothing.
    {"TheRatingPopupClosed", 5, nullptr,
     [](Game& game, eng::Preferences&) { return AnswerRating(game, "Close", 0); }},
    {"TheRatingPopupRated", 5, nullptr,
     [](Game& game, eng::Preferences&) { return AnswerRating(game, "Confirm", 1); }},
    {"AShopUnlock", 2,
     [](eng::Preferences& prefs) {
       prefs.SetInt("Track1Status", static_cast<int>(ItemStatus::Locked));
       prefs.SetInt("Track2Status", static_cast<int>(ItemStatus::Locked));
     },
     [](Game& game, eng::Preferences& prefs) -> Check {
       Check opened = OpenShop(game);
       if (!opened) return opened;
       ShopManager* shop = game.Get<ShopManager>();
       Track* card = shop ? shop->TrackAt(1) : nullptr;
       Track* second = shop ? shop->TrackAt(2) : nullptr;
       if (!card || !second) return ::testing::AssertionFailure() << "no track cards";
       Check tapped = TapOn(game, card->unlockButton.get(), "unlock control");
       if (!tapped) return tapped;
       Check unlocked = PlaysToItsEnd(
           game,
           [&] {
             return card->Status() == static_cast<int>(ItemStatus::Unlocked) &&
                    prefs.GetInt("Track1Status", -1) == 1 && SidebarTracks(game) == std::vector<int>{0, 1};
           },
           "track 1 unlocked and in the sidebar");
       if (!unlocked) return unlocked;
       // Offline (the no-internet popup then covers the shop) an unlock asks nothing of the
       // network either: the card's own action, as its control runs it.
       game.reachability.SetReachable(false);
       second->Unlock();
       return PlaysToItsEnd(
           game,
           [&] {
             return SidebarTracks(game) == std::vector<int>{0, 1, 2};
           },
           "track 2 unlocked offline");
     }},
    {"AThemeChange", 2,
     [](eng::Preferences& prefs) { prefs.SetInt("Themes1Status", static_cast<int>(ItemStatus::Unlocked)); },
     [](Game& game, eng::Preferences& prefs) -> Check {
       Check opened = OpenShop(game);
       if (!opened) return opened;
       ShopManager* shop = game.Get<ShopManager>();
       if (!shop || shop->themesList.size() < 2 || !shop->themesList[1])
         return ::testing::AssertionFailure() << "no theme cards";
       Check tapped = TapUnder(game, &shop->gameObject(), "Themes Tab");
       if (!tapped) return tapped;
       tapped = TapOn(game, shop->themesList[1]->gameObject().GetComponent<eng::Button>(), "theme card");
       if (!tapped) return tapped;
       return PlaysToItsEnd(
           game,
           [&] {
             return BackgroundIndex(game) == 1 && prefs.GetInt("CurrentThemesIndex", 0) == 1 &&
                    prefs.GetInt("Themes1Status", -1) == static_cast<int>(ItemStatus::Selected);
           },
           "theme 1 in use");
     }},
};

class SleepingLoop : public ::testing::TestWithParam<std::tuple<bool, Flow>> {};

TEST_P(SleepingLoop, PlaysToItsEndWithoutInput) {
  const bool audio = std::get<0>(GetParam());
  const Flow& flow = std::get<1>(GetParam());
  eng::MemoryPreferences prefs;
  prefs.SetInt("SoundEnable", audio ? 1 : 0);
  prefs.SetInt("MusicEnable", audio ? 1 : 0);
  prefs.SetInt("CurrentLevel", flow.level);
  if (flow.saved) flow.saved(prefs);
  Game game(prefs);
  game.platform().SleepAsTold(true);
  // Starting is a flow too: the splash loads the game scene with no input.
  ASSERT_TRUE(PlaysToItsEnd(
      game, [&] { return InPlay(game, flow.level); }, "the level in play at start"));
  EXPECT_TRUE(flow.play(game, prefs));
}

INSTANTIATE_TEST_SUITE_P(Flows, SleepingLoop,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kFlows)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, Flow>>& param) {
                           return std::string(std::get<1>(param.param).name) +
                                  (std::get<0>(param.param) ? "_SoundOn" : "_SoundOff");
                         });

}  // namespace
