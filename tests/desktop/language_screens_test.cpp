// The game in every language on a phone-sized window (360 x 640) under Xvfb: the game screen,
// the rating popup, the offer of a new track, the shop and the settings popup, each shot by
// `creasely --screenshot` as a child process with the language saved. Each shot must run
// clean (no error or warning: every text's font and glyphs are there) and ink the place where
// its heading stands. With
// CREASELY_KEEP_SCREENSHOTS=DIR the shots are kept there as <code>_<screen>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "desktop/game_shot.h"
#include "desktop/gl_test_support.h"
#include "locale/language.h"
#include "platform/headless/data_dir.h"
#include "platform/sqlite/sqlite_preferences.h"
#include "settings/player_options.h"

namespace {

using gltest::Image;
using gltest::Near;

// Window pixels at 360 x 640 (a third of the 1080-wide canvas).
constexpr const char* kSkip = "--tap 319,71.7@40 --tap 180,351.7@45";  // skip button, then its confirm

struct Screen {
  const char* name;
  int savedLevel;
  int frames;
  const char* arguments;
  // The band (window pixels, top and bottom) where the screen's heading is drawn.
  int headingTop;
  int headingBottom;
};

const Screen kScreens[] = {
    {"game", 1, 40, "", 105, 135},                      // the level label
    {"rating", 5, 60, kSkip, 202, 232},                 // the rating popup's title
    {"offer", 7, 80, kSkip, 175, 210},                  // the new track's title
    {"shop", 1, 75, "--tap 320,506.7@40", 60, 110},     // the shop's title
    {"settings", 1, 45, "--tap 40,506.7@40", 80, 115},  // the settings popup's title
};

class LanguageScreens : public gltest::GameShotTest<::testing::TestWithParam<int>> {
 protected:
  Image Shoot(const LanguageInfo& language, const Screen& screen) {
    const std::string name = std::string(language.code) + "_" + screen.name;
    const std::filesystem::path data = dir_ / name;
    std::filesystem::create_directories(data);
    {
      auto store = eng::SqlitePreferences::Open(eng::PreferencesFilePath(data.string()));
      store->SetInt("CurrentLevel", screen.savedLevel);
      store->SetString(PlayerOptions::LANGUAGE_KEY, language.code);
    }
    const std::string png = (dir_ / (name + ".png")).string();
    std::ostringstream arguments;
    arguments << "--frames " << screen.frames << " --size 360x640 --data-dir '" << data.string() << "' "
              << screen.arguments;
    gltest::GameShot taken = gltest::ShootGame(prefix_, png, arguments.str());
    EXPECT_EQ(taken.output.find("[warning]"), std::string::npos) << taken.output;
    if (!taken.image.empty()) gltest::KeepShot("CREASELY_KEEP_SCREENSHOTS", png, name);
    return std::move(taken.image);
  }
};

// Dark pixels (glyphs in the ink colour) in a band across the middle of the window.
int InkIn(const Image& image, int top, int bottom) {
  int n = 0;
  for (int y = top; y < bottom && y < image.height; ++y) {
    for (int x = 40; x < image.width - 40; ++x) {
      const glm::ivec3 c = image.At(x, y);
      if (c.r < 110 && c.g < 110 && c.b < 130) ++n;
    }
  }
  return n;
}

TEST_P(LanguageScreens, EveryScreenShowsItsHeadingInTheLanguage) {
  const LanguageInfo& language = AllLanguages()[static_cast<size_t>(GetParam())];
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(std::string(language.code) + " " + screen.name);
    const Image image = Shoot(language, screen);
    ASSERT_EQ(image.width, 360);
    EXPECT_GT(InkIn(image, screen.headingTop, screen.headingBottom), 40) << "the heading is drawn";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageScreens, ::testing::Range(0, kLanguageCount),
                         [](const ::testing::TestParamInfo<int>& p) {
                           std::string code = AllLanguages()[static_cast<size_t>(p.param)].code;
                           for (char& c : code) c = c == '-' ? '_' : c;
                           return code;
                         });

}  // namespace
