// The game's real window under Xvfb: `creasely --screenshot` runs as a child process and the
// PNG it writes is checked at chosen places against the colours the scene should show there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/sample_scene.h"
#include "desktop/game_shot.h"
#include "desktop/gl_test_support.h"

namespace {

using gltest::Describe;
using gltest::Image;
using gltest::Near;
using gltest::Rgb;

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
const std::string kLevel = std::string(CREASELY_SOURCE_DIR) + "/tests/desktop/fixtures/screenshot_level.json";

// The fixture level's colours (tests/desktop/fixtures/screenshot_level.json).
const glm::ivec3 kClear = Rgb({0.93f, 0.91f, 0.87f, 1.0f});
const glm::ivec3 kBase{0x4d, 0x8c, 0xd9};
const glm::ivec3 kFlapBack{0xf2, 0x99, 0x33};
const glm::ivec3 kFlapFront{0x4d, 0xbf, 0x66};
const glm::ivec3 kFlapShaded = glm::ivec3(glm::vec3(kFlapBack) * 0.85f + 0.5f);

class ScreenshotTest : public gltest::GameShotTest<::testing::Test> {
 protected:
  // Runs the game for `frames` frames with the extra arguments and loads what it wrote.
  Image Shoot(const std::string& name, const std::string& arguments, int frames) {
    const std::string png = (dir_ / (name + ".png")).string();
    Image image =
        gltest::ShootGame(prefix_, png,
                          "--frames " + std::to_string(frames) + " --size " + std::to_string(kWindowWidth) +
                              "x" + std::to_string(kWindowHeight) + " " + arguments)
            .image;
    if (image.empty()) return image;
    EXPECT_EQ(image.width, kWindowWidth);
    EXPECT_EQ(image.height, kWindowHeight);
    return image;
  }
};

struct Expected {
  glm::vec2 world;
  glm::ivec3 color;
};

void ExpectColors(const Image& image, const std::vector<Expected>& expected) {
  for (const Expected& e : expected) {
    const glm::ivec3 got = gltest::WorldPixel(image, e.world);
    EXPECT_TRUE(Near(got, e.color)) << "at (" << e.world.x << ", " << e.world.y << "): got " << Describe(got)
                                    << ", want " << Describe(e.color);
  }
}

// Dark pixels (the dashed fold line, text) in a pixel box.
int CountDark(const Image& image, glm::ivec2 min, glm::ivec2 max) {
  int dark = 0;
  for (int y = std::max(min.y, 0); y < std::min(max.y, image.height); ++y) {
    for (int x = std::max(min.x, 0); x < std::min(max.x, image.width); ++x) {
      const glm::ivec3 c = image.At(x, y);
      if (c.r < 110 && c.g < 110 && c.b < 110) ++dark;
    }
  }
  return dark;
}

int DarkAlongFoldLine(const Image& image) {
  const glm::ivec2 top = gltest::PixelOf(image, {0.5f, 0.9f});
  const glm::ivec2 bottom = gltest::PixelOf(image, {0.5f, -0.9f});
  return CountDark(image, {top.x - 4, top.y}, {top.x + 5, bottom.y});
}

TEST_F(ScreenshotTest, AFixtureLevelAtRestWhileTurningAndFolded) {
  // The flap (x 0.5 to 1.5) turns over the line x = 0.5 onto the base (x -1.5 to 0.5). The press
  // comes in frame 2 (the parts start in frame 1), so frame N shows N - 1 steps of 15°. The
  // level's picture (red) covers the base: the base's own colour there, before and after half
  // way, shows the picture waits under the paper as the composition puts it.
  struct Case {
    const char* name;
    int frames;
    bool pressed;
    std::vector<Expected> expected;
    bool dashedLineShown;
  };
  const std::vector<Case> cases = {
      {"rest", 2, false, {{{-0.5f, 0.3f}, kBase}, {{1.0f, 0.3f}, kFlapBack}, {{2.0f, 0.3f}, kClear}}, true},
      // 60°: the flap spans x 0.5 to 1.0, shaded while it rises.
      {"rising",
       5,
       true,
       {{{0.75f, 0.3f}, kFlapShaded}, {{1.25f, 0.3f}, kClear}, {{-0.5f, 0.3f}, kBase}},
       true},
      // 120°: past edge-on, the printed face shows, unshaded, above the base it now covers.
      {"past half way",
       9,
       true,
       {{{0.25f, 0.3f}, kFlapFront}, {{-0.25f, 0.3f}, kBase}, {{1.0f, 0.3f}, kClear}},
       true},
      {"folded",
       20,
       true,
       {{{0.0f, 0.3f}, kFlapFront}, {{-1.0f, 0.3f}, kBase}, {{1.0f, 0.3f}, kClear}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string arguments =
        std::string("--level '") + kLevel + "'" + (c.pressed ? " --press 1,0@2" : "");
    const Image image = Shoot(c.name, arguments, c.frames);
    if (image.empty()) continue;
    ExpectColors(image, c.expected);
    if (c.dashedLineShown) {
      EXPECT_GT(DarkAlongFoldLine(image), 20);
    } else {
      EXPECT_EQ(DarkAlongFoldLine(image), 0);
    }
  }
}

TEST_F(ScreenshotTest, TheSampleSheetShowsAMaskedPictureAndUiOverThePaper) {
  using namespace sample_scene;
  const Image image = Shoot("sample", "--sample", 1);
  if (image.empty()) return;
  const glm::ivec3 picture = Rgb(kPictureColor);
  ExpectColors(image, {
                          {kBaseCenter + glm::vec2(-1.0f, 0.5f), Rgb(kBaseColor)},
                          {kFlapCenter, Rgb(kFlapBackColor)},
                          {kWindowCenter, picture},
                          // inside the picture's 2.4 x 1.0 rect, outside the round mask
                          {kWindowCenter + glm::vec2(1.0f, 0.0f), kClear},
                          // inside the mask, above the picture
                          {kWindowCenter + glm::vec2(0.0f, 0.6f), kClear},
                      });
  // Canvas units to window pixels: the window has the canvas's aspect, at half its size.
  const float s = static_cast<float>(kWindowWidth) / 1080.0f;
  auto box = [&](glm::vec2 centre, glm::vec2 size, glm::ivec2& min, glm::ivec2& max) {
    min = glm::ivec2((centre.x - size.x / 2) * s, kWindowHeight - (centre.y + size.y / 2) * s);
    max = glm::ivec2((centre.x + size.x / 2) * s, kWindowHeight - (centre.y - size.y / 2) * s);
  };
  glm::ivec2 titleMin, titleMax, buttonMin, buttonMax;
  box(kTitleCenter, kTitleSize, titleMin, titleMax);
  box(kButtonCenter, kButtonSize, buttonMin, buttonMax);
  EXPECT_GT(CountDark(image, titleMin, titleMax), 300) << "the title's glyphs";
  EXPECT_GT(CountDark(image, buttonMin, buttonMax), 100) << "the button's label";
  const glm::ivec3 buttonFace = image.At(buttonMin.x + 8, buttonMin.y + 8);
  EXPECT_TRUE(Near(buttonFace, {250, 250, 250})) << Describe(buttonFace);
  const glm::ivec3 besideButton = image.At(buttonMin.x - 8, buttonMin.y + 8);
  EXPECT_TRUE(Near(besideButton, Rgb(kBaseColor)))
      << "the paper around the button: " << Describe(besideButton);
}

TEST_F(ScreenshotTest, BadArgumentsAreRefusedWithAMessage) {
  // A level that cannot be opened falls back to the sample sheet with an error line.
  const std::string log = (dir_ / "missing.log").string();
  const std::string png = (dir_ / "missing.png").string();
  const std::string command = prefix_ + "'" + CREASELY_BINARY_DIR + "/creasely' --screenshot '" + png +
                              "' --level /no/such/level.json >'" + log + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream logFile(log);
  std::ostringstream read;
  read << logFile.rdbuf();
  const std::string output = read.str();
  EXPECT_NE(output.find("level.json"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(png));
  EXPECT_NE(std::system(
                (std::string("'") + CREASELY_BINARY_DIR + "/creasely' --press 1,2 >/dev/null 2>&1").c_str()),
            0);
}

}  // namespace
