// The one composition every entry point calls: what it builds and installs, checked through the
// render list the headless platform records, as the window or the page would draw it.
#include "app/compose_game.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "engine/render_list.h"
#include "engine/world.h"
#include "host/haptics.h"
#include "host/open_url.h"
#include "host/reachability.h"
#include "platform/headless/headless_platform.h"
#include "services/recording_haptics.h"
#include "services/recording_url_opener.h"
#include "services/switchable_reachability.h"

namespace {

// Serves both as the content root and as the base of the level file paths. The build has to define
// CREASELY_SOURCE_DIR as a string.
const std::string kFixtures = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures";

// The composition takes raw pointers to these members. They outlive a ComposedGame made in a test
// body, because the fixture is destroyed only after the body has returned.
struct ComposeGameTest : ::testing::Test {
  eng::World world;
  eng::MemoryPreferences preferences;
  services::SwitchableReachability reachability;
  services::RecordingUrlOpener opener;
  services::RecordingHaptics haptics;
  // Returns a complete composition by value, and each test then changes or clears single fields. A
  // change made for one case does not reach the next, which calls this again. The services are
  // filled in by position, so their order here matters.
  app::GameComposition Composition() {
    app::GameComposition c;
    c.world = &world;
    c.preferences = &preferences;
    c.contentRoot = kFixtures;
    c.services = {&reachability, &opener, &haptics};
    return c;
  }
};

// The level's picture ("Image") must wait under the paper during play: no picture draw on the
// "Image" layer, and the copy on "Default" drawn before (under) every part of the sheet. When the
// copy step is skipped the finished picture is drawn over the paper.
void ExpectPictureUnderThePaper(const eng::World& world, const eng::RenderList& list) {
  const int paper = world.sortingLayers().IdOf("Paper");
  const int image = world.sortingLayers().IdOf("Image");
  const int under = world.sortingLayers().IdOf("Default");
  // firstPaper starts at the list's size, meaning that no paper has been found yet. Positions
  // count every draw, including the skipped ones that are not sprites, so they can be compared
  // directly: a picture at 0 lies under paper at 1.
  size_t firstPaper = list.world.size(), pictures = 0, lastPicture = 0;
  for (size_t i = 0; i < list.world.size(); ++i) {
    const eng::WorldDraw& d = list.world[i];
    if (d.kind != eng::WorldDraw::Kind::Sprite) continue;
    EXPECT_NE(d.sort.layer, image) << "a picture is drawn over the paper (item " << i << ")";
    // The second condition keeps the first paper draw, the lowest part of the sheet. The picture
    // is tracked by its last draw, so comparing the two covers all the parts.
    if (d.sort.layer == paper && firstPaper == list.world.size()) firstPaper = i;
    if (d.sort.layer == under) {
      ++pictures;
      lastPicture = i;
    }
  }
  // Without paper, firstPaper would still be the list's size and the order check at the end would
  // pass for nothing.
  ASSERT_LT(firstPaper, list.world.size()) << "no paper drawn";
  // With no picture, lastPicture stays 0 and could pass the order check too, so the count has to
  // be checked as well.
  EXPECT_EQ(pictures, 1u) << "the picture copy";
  EXPECT_LT(lastPicture, firstPaper);
}

TEST_F(ComposeGameTest, AShippedLevelAndAnAuthorsFileBothPutThePictureUnderThePaper) {
  struct Case {
    const char* name;
    // Left empty, the level comes from the composition's level number, here its default.
    std::string levelFile;
  } const cases[] = {{"shipped level 1", ""}, {"author's file", std::string(kFixtures) + "/levels/lv2.json"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds into its own world, so the draws checked for one level cannot include
    // objects left by the other.
    eng::World w;
    app::GameComposition composition = Composition();
    composition.world = &w;
    composition.levelFile = c.levelFile;
    app::ComposedGame game = app::ComposeGame(composition);
    EXPECT_TRUE(game.levelOpened);
    EXPECT_EQ(game.textureRoot, kFixtures);
    eng::HeadlessPlatform platform(w);
    platform.RunFrames(3);
    // At least one frame must have been presented before the last one is read.
    ASSERT_GE(platform.framesPresented(), 1u);
    ExpectPictureUnderThePaper(w, platform.lastPresented());
  }
}

TEST_F(ComposeGameTest, TheSavedStateAndTheHostsServicesAreInstalledUntilTheGameEnds) {
  app::GameComposition composition = Composition();
  {
    // The inner block ends the composed game's life before the second group of checks, which
    // expects the installed objects to be withdrawn by then. Addresses are compared, so another
    // object of the same type would not pass.
    app::ComposedGame game = app::ComposeGame(composition);
    EXPECT_EQ(game.error, "");
    EXPECT_EQ(&eng::CurrentPreferences(), &preferences);
    EXPECT_EQ(&host::CurrentReachability(), &reachability);
    EXPECT_EQ(&host::CurrentUrlOpener(), &opener);
    EXPECT_EQ(&host::CurrentHaptics(), &haptics);
  }
  EXPECT_NE(&eng::CurrentPreferences(), &preferences);
  EXPECT_NE(&host::CurrentReachability(), &reachability);
  EXPECT_NE(&host::CurrentUrlOpener(), &opener);
  EXPECT_NE(&host::CurrentHaptics(), &haptics);
}

TEST_F(ComposeGameTest, AMissingPartIsAnErrorAndNothingIsComposed) {
  // The missing text is also the end of the expected error message, so its wording must match what
  // ComposeGame reports. Without haptics, for example, the message ends in "without the host's
  // haptics service".
  struct Case {
    const char* missing;
    void (*drop)(app::GameComposition&);
  } const cases[] = {
      {"the saved state", [](app::GameComposition& c) { c.preferences = nullptr; }},
      {"the host's reachability service", [](app::GameComposition& c) { c.services.reachability = nullptr; }},
      {"the host's address opener", [](app::GameComposition& c) { c.services.urlOpener = nullptr; }},
      {"the host's haptics service", [](app::GameComposition& c) { c.services.haptics = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    eng::World w;
    app::GameComposition composition = Composition();
    composition.world = &w;
    // One part is removed from an otherwise complete composition, so the error can be traced to
    // that part.
    c.drop(composition);
    app::ComposedGame game = app::ComposeGame(composition);
    EXPECT_EQ(game.error, std::string("the game cannot be composed without ") + c.missing);
    EXPECT_FALSE(game.levelOpened);
    EXPECT_EQ(w.ObjectCount(), 0u) << "nothing built";
    // In three of the four cases the preferences are still supplied, and likewise the opener.
    // These checks therefore show that the parts that are present are not installed when another
    // is missing.
    EXPECT_NE(&eng::CurrentPreferences(), &preferences) << "nothing installed";
    EXPECT_NE(&host::CurrentUrlOpener(), &opener);
  }
}

TEST_F(ComposeGameTest, ALevelThatCannotBeOpenedIsReportedAndTheSampleSheetStandsIn) {
  struct Case {
    const char* name;
    std::string levelFile;
    // The first two rows fail on their file, the last one has no file and fails on the number 999.
    int levelNumber;
  } const cases[] = {{"missing file", "/no/such/level.json", 1},
                     {"malformed file", std::string(kFixtures) + "/bad/malformed.json", 1},
                     {"no such shipped level", "", 999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::World w;
    app::GameComposition composition = Composition();
    composition.world = &w;
    composition.levelFile = c.levelFile;
    composition.levelNumber = c.levelNumber;
    app::ComposedGame game = app::ComposeGame(composition);
    // Unlike a missing part, a bad level does not stop the composition: the flag reports it, and
    // the world still holds objects.
    EXPECT_FALSE(game.levelOpened);
    EXPECT_GT(w.ObjectCount(), 0u) << "the sample sheet";
  }
}

}  // namespace
