// The "Level N" label stands on the theme's background picture: on every theme it must read
// against the picture where it is drawn (the picture's average under the label's box, at the
// contrast large text needs).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_fixture.h"
#include "engine/text.h"
#include "shop/shop_art.h"
#include "shop/themes_manager.h"

namespace {

// Undoes the sRGB transfer curve for one channel in 0..1, because the weights in Luminance hold
// for linear light only. A mid grey of 0.5 comes out near 0.214.
double Linear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(glm::dvec3 rgb) {
  return 0.2126 * Linear(rgb.r) + 0.7152 * Linear(rgb.g) + 0.0722 * Linear(rgb.b);
}
// The order of the two colours does not matter: the lighter one always goes on top. The result
// runs from 1 for equal luminance to 21 for white on black (1.05 / 0.05).
double Contrast(glm::dvec3 a, glm::dvec3 b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The picture's average colour in a screen box, the picture stretched over a screen of `screen`.
glm::dvec3 AverageUnder(const std::string& path, const eng::Rect& box, glm::vec2 screen) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  // No average can be negative, so -1 marks a picture that failed to load; the test checks the red
  // channel for it before using the colour.
  if (!pixels) return glm::dvec3(-1.0);
  glm::dvec3 sum(0.0);
  int count = 0;
  // Scales the box from screen pixels to picture pixels: on a screen 360 wide, a box from x 90 to
  // 270 covers columns 180 to 539 of a picture 720 wide. The clamps keep the range inside the
  // picture and at least one pixel wide and high, so count is never zero in the division below.
  const int x0 = std::clamp(static_cast<int>(box.min.x / screen.x * static_cast<float>(w)), 0, w - 1);
  const int x1 = std::clamp(static_cast<int>(box.max.x / screen.x * static_cast<float>(w)), x0 + 1, w);
  const int y0 = std::clamp(static_cast<int>(box.min.y / screen.y * static_cast<float>(h)), 0, h - 1);
  const int y1 = std::clamp(static_cast<int>(box.max.y / screen.y * static_cast<float>(h)), y0 + 1, h);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // The load asked for 4 channels, so the stride is 4 whatever the file holds; alpha is left
      // out of the sum.
      const stbi_uc* p =
          pixels + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      sum += glm::dvec3(p[0], p[1], p[2]) / 255.0;
      ++count;
    }
  }
  stbi_image_free(pixels);
  return sum / static_cast<double>(count);
}

TEST(LevelLabelOnTheme, ReadsAgainstEveryThemesBackground) {
  for (int theme = 0; theme < ShopArt::THEME_COUNT; ++theme) {
    SCOPED_TRACE("theme " + std::to_string(theme));
    eng::MemoryPreferences store;
    store.SetInt("CurrentLevel", 12);
    store.SetInt("CurrentThemesIndex", theme);
    for (int other = 0; other < ShopArt::THEME_COUNT; ++other) {
      // The theme in use is the one selected; the others are unlocked.
      store.SetInt("Themes" + std::to_string(other) + "Status", other == theme ? 2 : 1);
    }
    game_test::Game game(store);
    ASSERT_TRUE(game.RunUntilPlaying());
    game.Run(2);
    const ThemesManager* themes = game.Get<ThemesManager>();
    ASSERT_NE(themes, nullptr);
    // The picture measured below is picked by the loop's index, so the game must really be showing
    // that theme.
    ASSERT_EQ(themes->CurrentBackgroundIndex(), theme);
    const eng::GameObject* labelObject = game.Find("Level Label");
    ASSERT_NE(labelObject, nullptr);
    const eng::Text* label = labelObject->GetComponentInChildren<eng::Text>(true);
    ASSERT_NE(label, nullptr);
    const eng::Canvas* canvas = nullptr;
    // Climbs from the label itself to the nearest canvas, which is needed to turn the label's
    // rectangle into screen pixels.
    for (const eng::GameObject* o = labelObject; o && !canvas; o = o->parent())
      canvas = o->GetComponent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const eng::Rect box = game.world().ui().CanvasToScreen(
        *canvas, labelObject->GetComponent<eng::RectTransform>()->CanvasRect());
    const glm::vec2 screen(static_cast<float>(game.world().camera().screenWidth),
                           static_cast<float>(game.world().camera().screenHeight));
    const glm::dvec3 under =
        AverageUnder(game_test::kContent + "/themes/theme" + std::to_string(theme) + ".png", box, screen);
    ASSERT_GE(under.r, 0.0) << "the theme's picture cannot be read";
    EXPECT_GE(Contrast(glm::dvec3(label->color), under), 4.5);
  }
}

}  // namespace
