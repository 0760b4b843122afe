// The shipped interface art and themes: every file the interface names exists at the size it is
// laid out for; icons and tintable shapes are white so a tint gives exactly its colour; the
// colourless thumbnails have no colour; the themes stay within their budget.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(CREASELY_SOURCE_DIR) / "content";

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool Load(const fs::path& path, Pixels& out) {
  int channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> data(
      stbi_load(path.string().c_str(), &out.width, &out.height, &channels, 4), stbi_image_free);
  if (!data) return false;
  out.rgba.assign(data.get(), data.get() + static_cast<size_t>(out.width) * out.height * 4);
  return true;
}

// Pixels that show (alpha above a trace) are white, and some pixels are clear.
void ExpectWhiteOnClear(const Pixels& p, const std::string& what) {
  int shown = 0, clear = 0, coloured = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = p.At(x, y);
      if (px[3] == 0) ++clear;
      if (px[3] < 16) continue;
      ++shown;
      if (px[0] < 245 || px[1] < 245 || px[2] < 245) ++coloured;
    }
  }
  EXPECT_GT(shown, 0) << what << ": nothing drawn";
  EXPECT_GT(clear, 0) << what << ": no transparent surround";
  EXPECT_EQ(coloured, 0) << what << ": not white, so a tint would not give its colour";
}

TEST(ShippedArt, IconsAreWhiteGlyphsAt128) {
  const char* names[] = {"sound_on",   "sound_off", "music_on", "music_off", "vibration_on", "vibration_off",
                         "skip",       "hint",      "close",    "star",      "star_outline", "shop",
                         "lock",       "play",      "stop",     "check",     "chevron_left", "chevron_right",
                         "music_note", "video",     "wifi_off", "palette",   "refresh"};
  for (const char* name : names) {
    Pixels p;
    ASSERT_TRUE(Load(kContent / "ui" / "icons" / (std::string(name) + ".png"), p)) << name;
    EXPECT_EQ(p.width, 128) << name;
    EXPECT_EQ(p.height, 128) << name;
    ExpectWhiteOnClear(p, name);
  }
}

TEST(ShippedArt, InterfaceShapesHaveTheirLaidOutSizes) {
  struct Case {
    const char* file;
    int width, height;
    bool tinted;  // white, for the interface to colour
  };
  const Case cases[] = {
      {"panel.png", 256, 256, true},
      {"button.png", 512, 160, true},
      {"button_short.png", 320, 160, true},
      {"button_long.png", 800, 160, true},
      {"corner_top_left.png", 64, 64, true},
      {"corner_top_right.png", 64, 64, true},
      {"corner_bottom_left.png", 64, 64, true},
      {"corner_bottom_right.png", 64, 64, true},
      {"circle.png", 256, 256, true},
      {"card.png", 320, 420, true},
      {"card_selected.png", 320, 420, true},
      {"dot.png", 64, 64, true},
      {"lock_badge.png", 128, 128, false},
      {"shadow.png", 256, 256, false},
      {"splash_logo.png", 900, 300, false},
      {"app_icon_192.png", 192, 192, false},
      {"app_icon_512.png", 512, 512, false},
  };
  for (const Case& c : cases) {
    Pixels p;
    ASSERT_TRUE(Load(kContent / "ui" / c.file, p)) << c.file;
    EXPECT_EQ(p.width, c.width) << c.file;
    EXPECT_EQ(p.height, c.height) << c.file;
    if (c.tinted) ExpectWhiteOnClear(p, c.file);
  }
  // The panel's corners are round (radius 48): its corner pixel is clear, its middle solid.
  Pixels panel;
  ASSERT_TRUE(Load(kContent / "ui" / "panel.png", panel));
  EXPECT_EQ(panel.At(2, 2)[3], 0);
  EXPECT_EQ(panel.At(128, 128)[3], 255);
  // The selection ring is a ring: solid on the edge, clear in the middle.
  Pixels ring;
  ASSERT_TRUE(Load(kContent / "ui" / "card_selected.png", ring));
  EXPECT_EQ(ring.At(160, 6)[3], 255);
  EXPECT_EQ(ring.At(160, 210)[3], 0);
  // App icons are opaque: a launcher shows no hole.
  Pixels icon;
  ASSERT_TRUE(Load(kContent / "ui" / "app_icon_512.png", icon));
  for (int i = 0; i < 512; i += 17) EXPECT_EQ(icon.At(i, i)[3], 255) << i;
}

TEST(ShippedThemes, SixThemesWithThumbnailsWithinTheBudget) {
  std::ifstream in(kContent / "themes" / "themes.json");
  const nlohmann::json themes = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(themes.is_array());
  ASSERT_EQ(themes.size(), 6u);
  uintmax_t bytes = 0;
  for (size_t i = 0; i < themes.size(); ++i) {
    EXPECT_FALSE(themes[i].value("name", "").empty()) << i;
    const std::string base = "theme" + std::to_string(i);
    Pixels full, thumb, gray;
    ASSERT_TRUE(Load(kContent / "themes" / (base + ".png"), full)) << base;
    ASSERT_TRUE(Load(kContent / "themes" / (base + "_thumb.png"), thumb)) << base;
    ASSERT_TRUE(Load(kContent / "themes" / (base + "_thumb_gray.png"), gray)) << base;
    // Portrait at phone resolution, 9:16.
    EXPECT_TRUE((full.width == 540 && full.height == 960) || (full.width == 1080 && full.height == 1920))
        << base << " is " << full.width << "x" << full.height;
    EXPECT_EQ(thumb.width, 180);
    EXPECT_EQ(thumb.height, 320);
    EXPECT_EQ(gray.width, 180);
    EXPECT_EQ(gray.height, 320);
    int coloured = 0, translucent = 0;
    for (size_t k = 0; k < gray.rgba.size(); k += 4) {
      if (gray.rgba[k] != gray.rgba[k + 1] || gray.rgba[k] != gray.rgba[k + 2]) ++coloured;
    }
    for (size_t k = 3; k < full.rgba.size(); k += 4) translucent += full.rgba[k] != 255;
    EXPECT_EQ(coloured, 0) << base << "_thumb_gray has colour";
    EXPECT_EQ(translucent, 0) << base << ": a background shows what is behind it";
    for (const char* suffix : {".png", "_thumb.png", "_thumb_gray.png"}) {
      bytes += fs::file_size(kContent / "themes" / (base + suffix));
    }
  }
  EXPECT_LT(bytes, 1500u * 1000) << "the themes together";
}

}  // namespace
