// The game's screens under Xvfb: `creasely --screenshot` runs the whole game (the start-up
// scene, then the game scene on the shipped content) as a child process for each shot of
// fixtures/game_screens.txt, and the PNG is probed where the screen must show something. With
// CREASELY_KEEP_SCREENSHOTS=DIR the shots are kept there (scripts/game-screenshots.sh writes
// docs/screenshots this way).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "desktop/game_shot.h"
#include "desktop/gl_test_support.h"
#include "level/game_manager.h"
#include "platform/headless/data_dir.h"
#include "platform/sqlite/sqlite_preferences.h"

namespace {

using gltest::Describe;
using gltest::Image;
using gltest::Near;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kPixelsPerUnit = 0.5f;  // canvas units to window pixels (540 / 1080)

struct Shot {
  int frames = 0;
  int savedLevel = 1;
  std::string arguments;
};

std::map<std::string, Shot> ReadShots() {
  std::map<std::string, Shot> shots;
  std::ifstream table(std::string(CREASELY_SOURCE_DIR) + "/tests/desktop/fixtures/game_screens.txt");
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string name;
    Shot shot;
    in >> name >> shot.frames >> shot.savedLevel;
    std::getline(in, shot.arguments);
    shots[name] = shot;
  }
  return shots;
}

// A world point of level 1 as a window pixel. In play the camera frames level 1 (its sheet, its
// flap's reflection and the picture landing at (0, 0.5)) between the progress bar and the daily
// button at centre (0, 0.861) with 51.4 pixels per unit; once the level is won it eases in on
// the picture alone (near centre (0, 1.09), 100 pixels per unit by frame 85 of the end
// sequence's shot).
struct Level1Camera {
  float unitsPerPixel;
  float centreY;
};
constexpr Level1Camera kInPlay{0.019470f, 0.86100f};
constexpr Level1Camera kWon{0.009954f, 1.09225f};

glm::ivec2 Level1(float x, float y, Level1Camera camera = kInPlay) {
  return {static_cast<int>(270.0f + x / camera.unitsPerPixel),
          static_cast<int>(480.0f - (y - camera.centreY) / camera.unitsPerPixel)};
}

// A canvas point (1080 wide, origin bottom left) as a window pixel.
glm::ivec2 Canvas(float x, float y) {
  return {static_cast<int>(x * kPixelsPerUnit), static_cast<int>(kHeight - y * kPixelsPerUnit)};
}

// Pixels in a box far from `colour`: a shape drawn there (glyphs, icons, a picture).
int CountUnlike(const Image& image, glm::ivec2 min, glm::ivec2 max, glm::ivec3 colour, int tolerance = 40) {
  int n = 0;
  for (int y = std::max(min.y, 0); y < std::min(max.y, image.height); ++y) {
    for (int x = std::max(min.x, 0); x < std::min(max.x, image.width); ++x) {
      if (!Near(image.At(x, y), colour, tolerance)) ++n;
    }
  }
  return n;
}

class GameScreens : public gltest::GameShotTest<::testing::Test> {
 protected:
  void SetUp() override {
    GameShotTest::SetUp();
    if (IsSkipped()) return;
    shots_ = ReadShots();
  }

  Image Shoot(const std::string& name) {
    auto it = shots_.find(name);
    if (it == shots_.end()) {
      ADD_FAILURE() << "no shot " << name << " in game_screens.txt";
      return {};
    }
    const Shot& shot = it->second;
    const std::filesystem::path data = dir_ / name;
    std::filesystem::create_directories(data);
    {
      auto store = eng::SqlitePreferences::Open(eng::PreferencesFilePath(data.string()));
      store->SetInt("CurrentLevel", shot.savedLevel);
      // A player this far has been offered every track and theme of the levels behind.
      for (size_t p = 0; p < GameManager::unlockMusicLevels.size(); ++p) {
        if (GameManager::unlockMusicLevels[p] < shot.savedLevel)
          store->SetInt("Track" + std::to_string(p + 1) + "Status", 0);
      }
      for (size_t p = 0; p < GameManager::unlockThemesLevels.size(); ++p) {
        if (GameManager::unlockThemesLevels[p] < shot.savedLevel)
          store->SetInt("Themes" + std::to_string(p + 1) + "Status", 0);
      }
    }
    const std::string png = (dir_ / (name + ".png")).string();
    std::ostringstream arguments;
    arguments << "--frames " << shot.frames << " --data-dir '" << data.string() << "' ";
    if (shot.arguments.find("--size") == std::string::npos)
      arguments << "--size " << kWidth << "x" << kHeight << " ";
    arguments << shot.arguments;
    gltest::GameShot taken = gltest::ShootGame(prefix_, png, arguments.str());
    EXPECT_EQ(taken.output.find("[warning]"), std::string::npos)
        << "the shipped content is whole: " << taken.output;
    if (!taken.image.empty()) gltest::KeepShot("CREASELY_KEEP_SCREENSHOTS", png, name);
    return std::move(taken.image);
  }

  std::map<std::string, Shot> shots_;
};

const glm::ivec3 kSplashBackdrop{245, 240, 230};
const glm::ivec3 kPaper{214, 228, 247};  // level 1's plain paper (its flap's back)
const glm::ivec3 kAccent{250, 140, 82};  // filled dots, the main action
const glm::ivec3 kStar{252, 194, 46};
const glm::ivec3 kWhite{255, 255, 255};

TEST_F(GameScreens, TheSplashShowsTheNameAndAProgressBar) {
  const Image image = Shoot("splash");
  if (image.empty()) return;
  EXPECT_TRUE(Near(image.At(10, 10), kSplashBackdrop)) << Describe(image.At(10, 10));
  // The title art (900 x 300 at the centre, 180 above it): many coloured pixels.
  EXPECT_GT(CountUnlike(image, Canvas(90, 1290), Canvas(990, 990), kSplashBackdrop), 8000);
  // The progress bar's track below it, darker than the backdrop, across 600 units.
  const glm::ivec3 track = image.At(Canvas(300, 760).x, Canvas(300, 760).y);
  EXPECT_LT(track.r, kSplashBackdrop.r - 10) << Describe(track);
}

TEST_F(GameScreens, ALevelInPlayShowsTheWholeScreen) {
  const Image image = Shoot("level_in_play");
  if (image.empty()) return;
  // The three settings buttons and the hint and skip buttons: white discs on the background,
  // each with a dark glyph in its middle (canvas centres 123, 297, 471, 783, 957 at y 1705).
  for (float x : {123.0f, 297.0f, 471.0f, 783.0f, 957.0f}) {
    SCOPED_TRACE(x);
    const glm::ivec2 rim = Canvas(x, 1705 - 62);
    EXPECT_TRUE(Near(image.At(rim.x, rim.y), kWhite, 12)) << Describe(image.At(rim.x, rim.y));
    EXPECT_GT(CountUnlike(image, Canvas(x - 40, 1745), Canvas(x + 40, 1665), kWhite, 60), 150) << "the icon";
  }
  // "Level 1" in dark type under them.
  EXPECT_GT(CountUnlike(image, Canvas(340, 1610), Canvas(740, 1520),
                        image.At(Canvas(300, 1564).x, Canvas(300, 1564).y)),
            600);
  // The progress bar: the first dot filled, the second an outline (its middle shows the bar).
  const glm::ivec2 first = Canvas(92, 1446), second = Canvas(132, 1446);
  EXPECT_TRUE(Near(image.At(first.x, first.y), kAccent, 24)) << Describe(image.At(first.x, first.y));
  EXPECT_FALSE(Near(image.At(second.x, second.y), kAccent, 60)) << Describe(image.At(second.x, second.y));
  // The paper of level 1 below, between the controls: its flap's plain back at world (0, -2.9).
  const glm::ivec2 flap = Level1(0.0f, -2.9f);
  EXPECT_TRUE(Near(image.At(flap.x, flap.y), kPaper, 24)) << Describe(image.At(flap.x, flap.y));
}

TEST_F(GameScreens, HalfWayThroughTheEndSequenceThePictureGrowsAndTheConfettiFlies) {
  const Image image = Shoot("end_sequence");
  if (image.empty()) return;
  // The picture copy has glided most of the way to (0, 0.5): its red apple is there.
  const glm::ivec2 centre = Level1(0.0f, 0.3f, kWon);
  const glm::ivec3 apple = image.At(centre.x, centre.y);
  EXPECT_GT(apple.r, 180) << Describe(apple);
  EXPECT_LT(apple.g, 150) << Describe(apple);
  // The paper has left the middle: no plain paper where the flap was.
  const glm::ivec2 flap = Level1(0.0f, -2.9f);
  EXPECT_FALSE(Near(image.At(flap.x, flap.y), kPaper, 6)) << Describe(image.At(flap.x, flap.y));
  // Confetti: bright blue and purple specks, which nothing else on this screen has.
  int specks = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const glm::ivec3 c = image.At(x, y);
      if (c.b > 180 && c.r < 140 && c.g < 180) ++specks;
    }
  }
  EXPECT_GT(specks, 60);
}

TEST_F(GameScreens, TheSkipPopupOpensOverADimBackdrop) {
  const Image image = Shoot("skip_popup");
  if (image.empty()) return;
  const glm::ivec3 corner = image.At(10, 10);
  EXPECT_LT(corner.r, 150) << "dimmed: " << Describe(corner);
  const glm::ivec2 panel = Canvas(540, 960);
  EXPECT_TRUE(Near(image.At(panel.x, panel.y), kWhite, 8)) << Describe(image.At(panel.x, panel.y));
  // The confirm button, in the accent colour, near the panel's bottom (centre y 865).
  const glm::ivec2 confirm = Canvas(540, 865 - 50);
  EXPECT_TRUE(Near(image.At(confirm.x, confirm.y), kAccent, 24)) << Describe(image.At(confirm.x, confirm.y));
  // Its title in dark type.
  EXPECT_GT(CountUnlike(image, Canvas(240, 1225), Canvas(840, 1170), kWhite, 80), 400);
}

TEST_F(GameScreens, SkippingLevelFiveOpensTheRatingPopupWithFiveFilledStars) {
  const Image image = Shoot("rating_popup");
  if (image.empty()) return;
  EXPECT_LT(image.At(10, 10).r, 150) << "dimmed: " << Describe(image.At(10, 10));
  // Five stars in a row across the panel's middle (canvas centres 540 + (i - 3) * 164, y 980).
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    const glm::ivec2 star = Canvas(540.0f + static_cast<float>(i - 3) * 164.0f, 975.0f);
    EXPECT_TRUE(Near(image.At(star.x, star.y), kStar, 30)) << Describe(image.At(star.x, star.y));
  }
}

// Paper where only the background may show: its edge is a dark line, its printed faces are
// coloured; the theme's background is light and soft.
int CountPaperLike(const Image& image, glm::ivec2 min, glm::ivec2 max) {
  int n = 0;
  for (int y = std::max(min.y, 0); y < std::min(max.y, image.height); ++y) {
    for (int x = std::max(min.x, 0); x < std::min(max.x, image.width); ++x) {
      const glm::ivec3 c = image.At(x, y);
      const int lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
      if (lo < 170 || hi - lo > 70) ++n;
    }
  }
  return n;
}

// The largest sheets (their flaps reach 4 units from the picture's landing point) on the
// smallest phone and a tall one: the paper stays below the controls at the top, the progress bar
// up to level 105 and the level label after it, where the bar is gone.
TEST_F(GameScreens, LargeLevelsOnPhonesStayClearOfTheTopControls) {
  const struct {
    const char* name;
    float controlsEnd;  // canvas units from the top: the lowest top control's bottom edge
  } shots[] = {{"large_29_360x640", 538}, {"large_173_360x640", 411}, {"large_187_360x640", 411},
               {"large_29_430x932", 538}, {"large_173_430x932", 411}, {"large_187_430x932", 411}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.name);
    const Image image = Shoot(shot.name);
    if (image.empty()) continue;
    // Canvas units from the top (the controls hang from the top edge) to window pixels.
    const float s =
        std::min(static_cast<float>(image.width) / 1080.0f, static_cast<float>(image.height) / 1920.0f);
    const auto px = [s](float x, float yFromTop) {
      return glm::ivec2(static_cast<int>(x * s), static_cast<int>(yFromTop * s));
    };
    // The strip between the lowest control and the free area (40 further down), across the
    // whole width; and the side margins beside every top control.
    const float end = shot.controlsEnd;
    EXPECT_EQ(CountPaperLike(image, px(0, end + 4), px(1080, end + 36)), 0)
        << "paper just under the top controls";
    EXPECT_EQ(CountPaperLike(image, px(0, 0), px(40, end + 36)), 0) << "paper left of the top controls";
    EXPECT_EQ(CountPaperLike(image, px(1040, 0), px(1080, end + 36)), 0) << "paper right of the top controls";
    // The level is there, below: its edges and printed faces.
    EXPECT_GT(CountPaperLike(image, px(40, end + 60), px(1040, 1100)), image.width * 3)
        << "the level in play";
  }
}

}  // namespace
