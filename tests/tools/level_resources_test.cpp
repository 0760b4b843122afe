// The level resource provider: which paths it answers, what it logs, and the tree it builds.
#include "level/level_resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/content_source.h"
#include "engine/game_object.h"
#include "engine/hit_area.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "fold/fold_group.h"
#include "fold/game_controller.h"
#include "fold/part.h"
#include "fold/rotation_axis.h"
#include "level/level_library.h"

namespace {

// The tests follow a level from its resource path to a ready instance: parsing the path, reading
// the file, logging what fails, and wiring parts, groups and lines together. The later ones cover
// the level library, which finds the last level of an unbroken run and says whether a level can be
// opened yet. For files that arrive after start, a fake content source records what is asked of
// it, and a fixture installs it as the current source for the length of one test. Tests that need
// their own files write them to a scratch folder and leave the fixtures untouched.
const std::string kLevels = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/levels";
const std::string kBad = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/bad";

std::string LevelPath(int n) {
  return "Prefabs/Level/Lv" + std::to_string(n);
}

// The number must be plain digits without a sign, a leading zero or trailing text, and must fit an
// int: 2147483647 is accepted and 2147483648 is not. Prefix and case must match exactly.
TEST(LevelResourcePath, AcceptsOnlyPlainLevelNumbers) {
  struct Case {
    const char* path;
    // Empty means the path must be refused.
    std::optional<int> number;
  };
  const Case cases[] = {
      {"Prefabs/Level/Lv1", 1},
      {"Prefabs/Level/Lv12", 12},
      {"Prefabs/Level/Lv999999999", 999999999},
      {"Prefabs/Level/Lv0", {}},
      {"Prefabs/Level/Lv01", {}},
      {"Prefabs/Level/Lv", {}},
      {"Prefabs/Level/Lv-1", {}},
      {"Prefabs/Level/Lv+1", {}},
      {"Prefabs/Level/Lv1a", {}},
      {"Prefabs/Level/Lv1/../../x", {}},
      {"Prefabs/Level/Lv1234567890", 1234567890},
      {"Prefabs/Level/Lv2147483647", 2147483647},
      {"Prefabs/Level/Lv2147483648", {}},
      {"Prefabs/Level/Lv12345678901", {}},
      {"prefabs/level/lv1", {}},
      {"Prefabs/Other/Lv1", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(levels::ParseLevelResourcePath(c.path), c.number) << c.path;
}

TEST(LevelResources, MissingFilesAndBadNamesGiveNoTemplate) {
  eng::LogCapture log;
  eng::World world;
  world.SetResourceProvider(levels::MakeLevelResourceProvider(kLevels));
  EXPECT_EQ(world.LoadResource(LevelPath(201)), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "lv201.json"));
  // Has to come before the Lv07 request, which logs an error of its own. A level file that does
  // not exist is reported as information, while a malformed level name is an error.
  EXPECT_EQ(log.Count(eng::LogLevel::Error, ""), 0);
  EXPECT_EQ(world.LoadResource("Prefabs/Level/Lv07"), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Prefabs/Level/Lv07"));
  EXPECT_EQ(world.LoadResource("Sounds/fold"), nullptr);
}

TEST(LevelResources, MalformedFileLogsFileAndField) {
  const std::filesystem::path dir = std::filesystem::path(CREASELY_BINARY_DIR) / "level_resources_test";
  std::filesystem::create_directories(dir);
  // The bad fixture is copied under a level name because the provider finds files by number.
  // Overwriting lets the test run again in the same build folder.
  std::filesystem::copy_file(kBad + "/malformed.json", dir / "lv4.json",
                             std::filesystem::copy_options::overwrite_existing);
  eng::LogCapture log;
  eng::World world;
  world.SetResourceProvider(levels::MakeLevelResourceProvider(dir));
  EXPECT_EQ(world.LoadResource(LevelPath(4)), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'lv4.json': groups[1].line: unknown line id 'l9'"));
}

TEST(LevelResources, BuildsTheTreeTheComponentsExpect) {
  eng::World world;
  world.SetResourceProvider(levels::MakeLevelResourceProvider(kLevels));
  eng::GameObject* lv = world.LoadResource(LevelPath(3));
  ASSERT_NE(lv, nullptr);
  // The same pointer shows that the second request returns the registered template and does not
  // build another.
  EXPECT_EQ(world.LoadResource(LevelPath(3)), lv);  // read once, then registered
  EXPECT_FALSE(world.IsLive(*lv));

  eng::GameObject& play = world.Instantiate(*lv);
  GameController* controller = play.GetComponentInChildren<GameController>();
  ASSERT_NE(controller, nullptr);
  eng::GameObject* paper = controller->gameObject().parent();
  ASSERT_NE(paper, nullptr);
  // The nesting is level, then paper, then the controller's object, so moving the paper moves what
  // hangs below it without moving the level.
  EXPECT_EQ(paper->parent(), &play);
  EXPECT_EQ(paper->transform().position().x, 0.0f);

  eng::GameObject* image = play.FindChild("Image");
  ASSERT_NE(image, nullptr);
  const auto* picture = image->GetComponent<eng::SpriteRenderer>();
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->sprite, nullptr);
  EXPECT_EQ(picture->sortingLayerName(), "Image");
  EXPECT_EQ(picture->sprite->texture, "#f0ad4eff");

  // Every reference points into the instance, not back into the template.
  ASSERT_EQ(controller->partList.size(), 3u);
  ASSERT_EQ(controller->foldGroups.size(), 2u);
  for (const auto& part : controller->partList) {
    ASSERT_TRUE(part);
    EXPECT_TRUE(world.IsLive(part->gameObject()));
    EXPECT_EQ(part->gameController.get(), controller);
    const auto* sprite = part->gameObject().GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sortingLayerName(), "Paper");
    // Parts begin with their back showing; this compares the sprite itself, not just its texture.
    EXPECT_EQ(sprite->sprite, part->back);
  }
  const Part& sub = *controller->partList[2];
  EXPECT_EQ(sub.gameObject().name(), "Part sub");
  EXPECT_EQ(sub.gameObject().GetComponent<eng::SpriteRenderer>()->sortingOrder(), 2);
  EXPECT_EQ(sub.front->texture, "#f6c98aff");
  // Placed at its box centre, the outline local to it.
  EXPECT_EQ(sub.gameObject().transform().position(), glm::vec3(1.7f, 0.0f, 0.0f));
  // World points are tested against an outline stored relative to the centre at x 1.7: 2.1 becomes
  // 0.4 and lies inside, while 1.1 becomes -0.6 and lies outside.
  EXPECT_TRUE(sub.gameObject().GetComponent<eng::PolygonHitArea>()->ContainsWorldPoint({2.1f, 0.9f}));
  EXPECT_FALSE(sub.gameObject().GetComponent<eng::PolygonHitArea>()->ContainsWorldPoint({1.1f, 0.0f}));

  const FoldGroup& flapGroup = *controller->foldGroups[1];
  EXPECT_EQ(flapGroup.foldParts.size(), 2u);
  EXPECT_EQ(flapGroup.foldParts[1].get(), &sub);
  ASSERT_EQ(flapGroup.prevFoldGroups.size(), 1u);
  // Group order is linked both ways: the second group names the first as previous, and the first
  // names the second as next.
  EXPECT_EQ(flapGroup.prevFoldGroups[0].get(), controller->foldGroups[0].get());
  EXPECT_EQ(controller->foldGroups[0]->nextFoldGroups[0].get(), &flapGroup);
  ASSERT_EQ(flapGroup.overlapParts.size(), 1u);
  EXPECT_EQ(flapGroup.overlapParts[0].get(), controller->partList[0].get());
  ASSERT_TRUE(flapGroup.rAxis);
  EXPECT_EQ(flapGroup.rAxis->gameObject().name(), "Line l_flap");
  const auto* line = flapGroup.rAxis->gameObject().GetComponent<eng::LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->positions, (std::vector<glm::vec3>{{0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}));
  EXPECT_FALSE(line->enabled());  // the dashed copy shows the line, not the raw points
  EXPECT_EQ(controller->winCondition.size(), 4u);
  // This reference holds the part's game object, not its Part component.
  EXPECT_EQ(controller->centerPart.get(), &controller->partList[0]->gameObject());
}

}  // namespace

namespace {

// A run starts at 1 and ends before the first gap: files 2 and 3 alone give 0, and 1 to 5 with 9
// give 5.
TEST(LevelLibraryRun, TheLastOfTheRunOfLevelFiles) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "creasely_run_test";
  struct Case {
    std::vector<int> files;
    int last;
  };
  for (const Case& c : {Case{{}, 0}, Case{{2, 3}, 0}, Case{{1}, 1}, Case{{1, 2, 3, 4, 5, 9}, 5},
                        Case{[] {
                               std::vector<int> v;
                               for (int n = 1; n <= 200; ++n) v.push_back(n);
                               return v;
                             }(),
                             200}}) {
    // Emptied for each case, since leftovers would lengthen the next run: files 2 and 3 left
    // beside a new 1 would give 3 instead of 1.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The content is a bare stub, so the run has to follow from which files exist and not from
    // what they hold.
    for (int n : c.files) std::ofstream(levels::LevelFilePath(dir, n)) << "{}";
    levels::LevelLibrary library(dir, dir.string());
    EXPECT_EQ(library.LastOfRun(), c.last) << c.files.size() << " files";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A host whose files arrive after start: it ships every level file of 1..200 and lets a file
// through once the test says it has arrived.
class ArrivingContent : public eng::ContentSource {
 public:
  explicit ArrivingContent(std::filesystem::path levelsDir) : levelsDir_(std::move(levelsDir)) {}
  // Records the path whether or not it has arrived, so a test can see what was asked for and in
  // what order.
  bool Request(const std::string& path) override {
    requested.push_back(path);
    return arrived.count(path) > 0;
  }
  uint64_t Generation() const override { return 0; }
  // Answers yes for the 200 level files alone; a picture path gives false. The comparison is on
  // strings, so levelsDir_ must be the same folder the library is given.
  bool Ships(const std::string& path) const override {
    ++shipsAsked;
    for (int n = 1; n <= 200; ++n) {
      if (path == levels::LevelFilePath(levelsDir_, n).string()) return true;
    }
    return false;
  }
  std::filesystem::path levelsDir_;
  std::set<std::string> arrived;
  std::vector<std::string> requested;
  // Mutable because Ships is const and still has to count its calls.
  mutable int shipsAsked = 0;
};

class LevelLibraryWithContentSource : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The current source is global to the process, so it must be installed before a test creates
    // its library and uses it.
    eng::SetCurrentContentSource(&source_);
  }
  void TearDown() override {
    // Cleared while source_ still exists; otherwise the global pointer would outlive the fixture
    // that owns the source.
    eng::SetCurrentContentSource(nullptr);
    std::filesystem::remove_all(dir_);
  }
  // The file arrives: on disk, and let through by the source.
  void Arrive(int level) {
    // The copy fails if the target exists, so a level can arrive once per test. The source is told
    // afterwards, under the same path string the library requests.
    std::filesystem::copy_file(levels::LevelFilePath(kLevels, level), levels::LevelFilePath(dir_, level));
    source_.arrived.insert(levels::LevelFilePath(dir_, level).string());
  }
  // One folder per test and process: the tests run side by side, and a folder one removes at
  // its end must not be another's.
  const std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() /
      ("creasely_arriving_test_" +
       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
       std::to_string(getpid()));
  // Built from dir_, which therefore has to be declared above it.
  ArrivingContent source_{dir_};
};

TEST_F(LevelLibraryWithContentSource, TheRunIsWhatTheHostShipsNotWhatHasArrived) {
  levels::LevelLibrary library(dir_, dir_.string());
  EXPECT_EQ(library.LastOfRun(), 200) << "no level file is on disk yet";
  // Asking level by level would take at least 200 questions, so the bound demands a search that
  // skips ahead, such as doubling and then halving.
  EXPECT_LE(source_.shipsAsked, 20);
  EXPECT_TRUE(source_.requested.empty()) << "knowing the run fetches nothing";
}

TEST_F(LevelLibraryWithContentSource, ALevelIsReadyOnceItsFileAndPicturesHaveArrived) {
  levels::LevelLibrary library(dir_, dir_.string());
  EXPECT_TRUE(library.Ready(201)) << "a level the host does not ship has nothing to wait for";
  EXPECT_FALSE(library.Ready(1));
  // Comparing the whole list also proves that asking about level 201 requested nothing.
  ASSERT_EQ(source_.requested, std::vector<std::string>{levels::LevelFilePath(dir_, 1).string()});
  Arrive(1);
  // The file names its pictures: they are sent for next, and the level waits for them.
  EXPECT_FALSE(library.Ready(1));
  const std::string picture = dir_.string() + "/pictures/fixture.png";
  // The picture's name becomes known only once the level file can be read, so its request comes
  // after the one for the file.
  EXPECT_EQ(source_.requested.back(), picture);
  // The picture is marked as arrived but not written to disk, so readiness here rests on the
  // source's answer.
  source_.arrived.insert(picture);
  EXPECT_TRUE(library.Ready(1));
}

}  // namespace
