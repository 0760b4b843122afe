// A fresh install played by keys alone: levels 1 to 8 by the arrows and Enter (the focus moved
// onto each part of the winning sequence, then pressed), four stars given at level 6 by the
// same keys, the offer after level 7 put away by Escape, and the space key still skipping a
// level. Nothing but keys reaches the game.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../../tools/lib/touch_solution.h"
#include "app/game_fixture.h"
#include "engine/key_focus.h"
#include "level/level_file.h"
#include "level/popup_rate.h"
#include "settings/settings_popup.h"
#include "shop/new_music_panel.h"

namespace {

using game_test::Game;

// The returned pointer points into the vector passed in, so it is good only while that vector
// lives. Null means the id is not among the targets, which is also how a focus resting on nothing
// listed shows up.
const eng::KeyFocus::Target* TargetOf(const std::vector<eng::KeyFocus::Target>& targets, eng::ObjectId id) {
  for (const auto& t : targets) {
    if (t.object == id) return &t;
  }
  return nullptr;
}

// Arrow keys until the focus is on `object`, as a player finds their way: from each place the
// arrow that points most nearly at it first, then the others, never the same arrow twice from
// the same place.
::testing::AssertionResult FocusOn(Game& game, const eng::GameObject& object) {
  // Each step either ends the search, sends one key, or clears a used-up place, so the 80 steps
  // bound the whole walk and a layout the arrows cannot cross fails rather than hangs.
  eng::KeyFocus& focus = game.world().keyFocus();
  std::map<uint64_t, std::set<int>> tried;
  for (int step = 0; step < 80; ++step) {
    // Read anew on each step, since a key can change what is on offer; both pointers below belong
    // to this step's list.
    const std::vector<eng::KeyFocus::Target> targets = focus.Targets(game.world());
    const eng::KeyFocus::Target* want = TargetOf(targets, object.id());
    if (!want) return ::testing::AssertionFailure() << object.name() << " is not reachable by a press";
    const eng::KeyFocus::Target* at = TargetOf(targets, focus.focused());
    // Being on the right object is not enough: a hidden focus gets the Down key below first, and
    // the result is judged again on the next step.
    if (at && at->object == want->object && focus.visible()) return ::testing::AssertionSuccess();
    if (!at || !focus.visible()) {
      game.Key(eng::Key::Down);  // shows the focus first
      continue;
    }
    // Screen y grows downwards, so Up is {0, -1}. With d = (30, -100) the dot products are Left
    // -30, Right 30, Up 100 and Down -100, and the order of tries from this place is Up, Right,
    // Left, Down.
    const glm::vec2 d = want->pressAt - at->pressAt;
    const std::pair<eng::Key, glm::vec2> arrows[] = {{eng::Key::Left, {-1, 0}},
                                                     {eng::Key::Right, {1, 0}},
                                                     {eng::Key::Up, {0, -1}},
                                                     {eng::Key::Down, {0, 1}}};
    // The key packs the index into the high 32 bits and the generation into the low ones, so index
    // 3, generation 2 gives 0x300000002, and two ids that share an index but differ in generation
    // count as separate places.
    std::set<int>& done = tried[(uint64_t{at->object.index} << 32) | at->object.generation];
    int best = -1;
    for (int k = 0; k < 4; ++k) {
      if (done.count(k)) continue;
      // The strict comparison leaves a tie with the earlier arrow in the table: for d = (50, 0),
      // Up and Down both score 0 and Up goes first.
      if (best < 0 || glm::dot(arrows[k].second, d) > glm::dot(arrows[best].second, d)) best = k;
    }
    // Still -1 only when all four arrows are in the set. Clearing it uses up a step but sends no
    // key.
    if (best < 0) {
      done.clear();  // every way out tried: start again from here
      continue;
    }
    // Noted whether or not the focus then moves, so an arrow that leads nowhere gives way to the
    // next best one.
    done.insert(best);
    game.Key(arrows[best].first);
  }
  // For the failure message: each target with its position cut to whole numbers, the focused one
  // marked by a star.
  std::string where;
  for (const auto& t : focus.Targets(game.world())) {
    const eng::GameObject* o = game.world().ResolveObject(t.object);
    where += (o ? o->name() : "?") + (t.object == focus.focused() ? "*" : "") + " (" +
             std::to_string(int(t.pressAt.x)) + "," + std::to_string(int(t.pressAt.y)) + ") ";
  }
  return ::testing::AssertionFailure()
         << "the arrows never reached " << object.name() << "; targets: " << where;
}

::testing::AssertionResult PressByKeys(Game& game, const eng::GameObject& object) {
  // Enter is sent only once the focus is known to be on the object. Success says the key was sent,
  // not that anything came of it; callers check the effect themselves.
  if (auto r = FocusOn(game, object); !r) return r;
  game.Key(eng::Key::Enter);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlayLevelByKeys(Game& game) {
  GameController* c = game.controller();
  if (!c) return ::testing::AssertionFailure() << "no level in play";
  game.Run(1);
  // The file is chosen by the template number, not by the current level number.
  const std::string file =
      game_test::kContent + "/levels/lv" + std::to_string(game.manager()->TemplateNumber()) + ".json";
  const levels::LevelLoadResult loaded = levels::LoadLevelFile(file);
  if (!loaded.ok()) return ::testing::AssertionFailure() << loaded.error;
  const level_tools::TouchSolution solved = level_tools::SolveByTouch(*loaded.level);
  if (!solved.found) return ::testing::AssertionFailure() << file << " has no solution";
  // The solver works from the file, while its presses index the live partList, so both must keep
  // the parts in the same order.
  for (int index : solved.presses) {
    const Part* part = c->partList.at(static_cast<size_t>(index)).get();
    if (!part) return ::testing::AssertionFailure() << "no part " << index;
    if (auto r = PressByKeys(game, part->gameObject()); !r) return r << " (part " << index << ")";
    // False here means a fold is running, so a value still true after Enter means the press did
    // nothing.
    if (c->IsCoroutineAllow())
      return ::testing::AssertionFailure() << "Enter on part " << index << " started nothing";
    // The next press waits for this fold to end; a negative result means the 600 limit ran out
    // first. After the last press the function returns with the fold over, and the caller waits
    // for the level to change.
    if (game.RunUntil([c] { return c->IsCoroutineAllow(); }, 600) < 0)
      return ::testing::AssertionFailure() << "the fold never ended";
  }
  return ::testing::AssertionSuccess();
}

TEST(KeysScenario, EightLevelsTheRatingAndAnOfferByKeysAlone) {
  eng::MemoryPreferences prefs;
  Game game(prefs, game_test::kContent, [](app::GameComposition& c) { c.startServices = false; });
  ASSERT_TRUE(game.RunUntilPlaying());
  PopupRate* rate = game.Get<PopupRate>();
  ASSERT_NE(rate, nullptr);
  for (int level = 1; level <= 8; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(game.manager()->CurrentLevel(), level);
    // The rating popup is already up when level 6 begins, so it is answered before the level is
    // played.
    if (level == 6) {
      ASSERT_TRUE(rate->gameObject().activeSelf());
      eng::GameObject& panel = *rate->gameObject().FindChild("Panel");
      ASSERT_TRUE(PressByKeys(game, *panel.FindChild("Star 4")));
      EXPECT_EQ(rate->NumStar(), 4);
      ASSERT_TRUE(PressByKeys(game, *panel.FindChild("Confirm")));
      EXPECT_FALSE(rate->gameObject().activeSelf());
      EXPECT_EQ(game.opener.opened().size(), 1u) << "the store page opened";
    }
    ASSERT_TRUE(PlayLevelByKeys(game));
    EXPECT_TRUE(game.world().keyFocus().visible()) << "the focus shows while keys play";
    // The manager is looked up on every try and may be null while levels change over, so no
    // pointer to it is kept across the wait.
    ASSERT_GE(
        game.RunUntil([&] { return game.manager() && game.manager()->CurrentLevel() == level + 1; }, 200), 0);
    game.Run(1);
    NewMusicPanel* offer = game.Get<NewMusicPanel>();
    ASSERT_NE(offer, nullptr);
    // By now the current level is level + 1, so the offer is expected in the round that won level
    // 7, with level 8 already in place, and in no other round.
    EXPECT_EQ(offer->gameObject().activeSelf(), level == 7);
    if (level == 7) {
      game.Key(eng::Key::Escape);
      game.Run(30);
      EXPECT_FALSE(offer->gameObject().activeSelf()) << "Escape put the offer away";
      // The default of -1 tells a stored 0 from a missing key, so this also fails if the status
      // was never written.
      EXPECT_EQ(prefs.GetInt("Track1Status", -1), 0);
    }
  }
  EXPECT_EQ(prefs.GetInt("CurrentLevel", -1), 9);
  game.Key(eng::Key::Space);
  game.Run(1);
  EXPECT_EQ(prefs.GetInt("CurrentLevel", -1), 10) << "the space key still advances a level";
}

TEST(KeysScenario, TabStepsThroughTheButtonsAndEscapeClosesThePopupItOpened) {
  eng::MemoryPreferences prefs;
  Game game(prefs, game_test::kContent, [](app::GameComposition& c) { c.startServices = false; });
  ASSERT_TRUE(game.RunUntilPlaying());
  eng::KeyFocus& focus = game.world().keyFocus();
  EXPECT_FALSE(focus.visible()) << "no ring before a key";
  game.Key(eng::Key::Tab);
  EXPECT_TRUE(focus.visible());
  // Round the buttons once: Tab then Shift+Tab come back to where they started.
  const eng::ObjectId first = focus.focused();
  // Holds the stops in Tab order, starting with the first and without repeating it at the end,
  // which makes its last entry the one that Shift+Tab must reach from the first.
  std::vector<eng::ObjectId> seen{first};
  for (int i = 0; i < 30; ++i) {
    game.Key(eng::Key::Tab);
    if (focus.focused() == first) break;
    seen.push_back(focus.focused());
  }
  // Fails when the loop ran out of its 30 tabs without coming back round.
  EXPECT_EQ(focus.focused(), first) << "Tab goes round";
  for (eng::ObjectId id : seen) {
    const eng::GameObject* o = game.world().ResolveObject(id);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->GetComponent<eng::Button>(), nullptr) << o->name() << ": Tab steps through buttons only";
  }
  EXPECT_GE(seen.size(), 8u) << "sound, music, haptics, hint, skip, settings, shop, sidebar steps";
  game.Key(eng::Key::TabBack);
  EXPECT_EQ(focus.focused(), seen.back());

  // Enter on the settings button opens the popup; the focus moves inside it; Escape closes it.
  ASSERT_TRUE(PressByKeys(game, *game.Find("Settings Button")));
  SettingsPopup* settings = game.Get<SettingsPopup>();
  ASSERT_TRUE(settings->IsOpen());
  game.Key(eng::Key::Down);
  const eng::GameObject* inside = game.world().ResolveObject(focus.focused());
  ASSERT_NE(inside, nullptr);
  // The walk starts at the focused object itself and climbs through its parents, so the popup at
  // any height above it counts.
  bool underPopup = false;
  for (const eng::GameObject* o = inside; o; o = o->parent())
    underPopup = underPopup || o == &settings->gameObject();
  EXPECT_TRUE(underPopup) << inside->name() << ": the controls under the popup are out of reach";
  game.Key(eng::Key::Escape);
  game.Run(1);
  EXPECT_FALSE(settings->IsOpen());
  // A pointer press hides the ring.
  const eng::GameObject* sound = game.Find("Sound Button");
  ASSERT_NE(sound, nullptr);
  const eng::Button* soundButton = sound->GetComponent<eng::Button>();
  ASSERT_NE(soundButton, nullptr);
  game.Tap(*soundButton);
  EXPECT_FALSE(focus.visible());
}

}  // namespace
