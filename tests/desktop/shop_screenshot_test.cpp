// The shop in the real game window under Xvfb: `creasely --screenshot` runs as a child process on
// a saved store prepared for each shot; the PNG it writes is checked at chosen places. The game
// screen in each of the six themes shows that theme's picture behind the paper; a press on the
// shop button opens the dialog on the tracks, a press on its tab shows the themes.
// With CREASELY_SHOTS_DIR set the pictures are also copied there (docs/shop/ holds them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "desktop/game_shot.h"
#include "desktop/gl_test_support.h"
#include "engine/camera.h"
#include "platform/headless/data_dir.h"
#include "platform/sqlite/sqlite_preferences.h"
#include "shop/shop_widgets.h"

namespace {

using gltest::Describe;
using gltest::Image;
using gltest::Near;
using gltest::Rgb;

constexpr int kW = 540;
constexpr int kH = 960;
constexpr float kCanvasScale = 0.5f;  // 1080 x 1920 canvas units on a 540 x 960 window
constexpr int kPlaying = 150;         // frames until the splash has handed over to the game

// The window pixel under a canvas point (units from the bottom left), for --tap.
glm::vec2 WindowAtCanvas(glm::vec2 canvas) {
  return {canvas.x * kCanvasScale, static_cast<float>(kH) - canvas.y * kCanvasScale};
}

glm::ivec3 AtCanvas(const Image& image, glm::vec2 canvas) {
  return image.At(static_cast<int>(canvas.x * kCanvasScale),
                  kH - 1 - static_cast<int>(canvas.y * kCanvasScale));
}

class ShopScreenshot : public gltest::GameShotTest<::testing::Test> {
 protected:
  // Runs the game on a store holding `saved`, pressing at the canvas points at their frames.
  Image Shoot(const std::string& name, const std::map<std::string, int>& saved, int frames,
              const std::vector<std::pair<glm::vec2, int>>& presses = {}) {
    const std::filesystem::path data = dir_ / name;
    {
      std::unique_ptr<eng::SqlitePreferences> store =
          eng::SqlitePreferences::Open(eng::PreferencesFilePath(data.string()));
      for (const auto& [key, value] : saved) store->SetInt(key, value);
    }
    const std::string png = (dir_ / (name + ".png")).string();
    std::ostringstream arguments;
    arguments << "--frames " << frames << " --size " << kW << "x" << kH << " --data-dir '" << data.string()
              << "'";
    for (const auto& [canvas, frame] : presses) {
      const glm::vec2 w = WindowAtCanvas(canvas);
      arguments << " --tap " << w.x << "," << w.y << "@" << frame;
    }
    Image image = gltest::ShootGame(prefix_, png, arguments.str()).image;
    if (!image.empty()) gltest::KeepShot("CREASELY_SHOTS_DIR", png, name);
    return image;
  }
};

// Canvas points of the shop's controls (shop_ui.cpp), on the 1080 x 1920 canvas.
constexpr glm::vec2 kShopButton{1080.0f - 110.0f, 70.0f + 115.0f};
constexpr glm::vec2 kThemesTab{540.0f + 235.0f, 960.0f + 890.0f - 240.0f};
constexpr glm::vec2 kMusicTab{540.0f - 235.0f, 960.0f + 890.0f - 240.0f};

TEST_F(ShopScreenshot, ScreenInEachThemeShowsItsPicture) {
  for (int theme = 0; theme < 6; ++theme) {
    SCOPED_TRACE("theme " + std::to_string(theme));
    std::map<std::string, int> saved{{"CurrentThemesIndex", theme}};
    for (int i = 0; i < 6; ++i) saved["Themes" + std::to_string(i) + "Status"] = i == theme ? 2 : 1;
    const Image shot = Shoot("screen_theme" + std::to_string(theme), saved, kPlaying);
    const Image picture = gltest::LoadPng(std::string(CREASELY_SOURCE_DIR) + "/content/themes/theme" +
                                          std::to_string(theme) + ".png");
    ASSERT_FALSE(shot.empty());
    ASSERT_FALSE(picture.empty());
    // The picture fills the screen behind everything: probe the left edge between the
    // progress bar and the sidebar, where neither paper nor controls lie.
    for (float y : {700.0f, 1100.0f, 1400.0f}) {
      const glm::vec2 p{24.0f, y};
      const glm::ivec3 want =
          picture.At(static_cast<int>(p.x / 1080.0f * static_cast<float>(picture.width)),
                     static_cast<int>((1920.0f - p.y) / 1920.0f * static_cast<float>(picture.height)));
      EXPECT_TRUE(Near(AtCanvas(shot, p), want, 14))
          << "at y " << y << ": " << Describe(AtCanvas(shot, p)) << " want " << Describe(want);
    }
    EXPECT_TRUE(Near(AtCanvas(shot, kShopButton + glm::vec2(-66.0f, 0.0f)), Rgb(ui::kAccent), 10));
  }
}

TEST_F(ShopScreenshot, ShopOpensOnTracksAndItsTabShowsThemes) {
  const std::map<std::string, int> saved{{"Track1Status", 2},
                                         {"Track0Status", 1},
                                         {"Track2Status", 0},
                                         {"CurrentTrackIndex", 1},
                                         {"Themes1Status", 0}};
  const Image tracks = Shoot("shop_tracks", saved, kPlaying + 40, {{kShopButton, kPlaying}});
  ASSERT_FALSE(tracks.empty());
  EXPECT_TRUE(Near(AtCanvas(tracks, kMusicTab + glm::vec2(-200.0f, 0.0f)), Rgb(ui::kAccent), 10))
      << Describe(AtCanvas(tracks, kMusicTab + glm::vec2(-200.0f, 0.0f)));
  EXPECT_TRUE(Near(AtCanvas(tracks, kThemesTab + glm::vec2(-200.0f, 0.0f)), Rgb(ui::kSoft), 10));
  // The box's paper in its top-left corner; outside it the dimmed screen.
  EXPECT_TRUE(Near(AtCanvas(tracks, {70.0f, 1920.0f - 70.0f - 90.0f}), Rgb(ui::kPaper), 8))
      << Describe(AtCanvas(tracks, {70.0f, 1920.0f - 160.0f}));
  const glm::ivec3 dim = AtCanvas(tracks, {540.0f, 20.0f});
  EXPECT_LT(dim.r + dim.g + dim.b, 3 * 150) << Describe(dim);

  const Image themes =
      Shoot("shop_themes", saved, kPlaying + 50, {{kShopButton, kPlaying}, {kThemesTab, kPlaying + 35}});
  ASSERT_FALSE(themes.empty());
  EXPECT_TRUE(Near(AtCanvas(themes, kThemesTab + glm::vec2(-200.0f, 0.0f)), Rgb(ui::kAccent), 10));
  EXPECT_TRUE(Near(AtCanvas(themes, kMusicTab + glm::vec2(-200.0f, 0.0f)), Rgb(ui::kSoft), 10));
}

}  // namespace
