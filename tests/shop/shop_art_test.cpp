// The shop's names files (music/tracks.json, themes/themes.json) are content files: a FIFO or a
// huge file in their place is refused at once and the cards keep their default names.
#include "shop/shop_art.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"

namespace {

TEST(ShopArtNames, AFifoOrAHugeNamesFileGivesTheDefaultNames) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "no FIFOs on the web build's file system";
#endif
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "creasely_shop_names";
  fs::remove_all(root);
  fs::create_directories(root / "music");
  fs::create_directories(root / "themes");
  ASSERT_EQ(::mkfifo((root / "themes" / "themes.json").c_str(), 0600), 0);
  std::ofstream(root / "music" / "tracks.json")
      << "[" << std::string(ShopArt::MAX_NAMES_FILE_BYTES, ' ') << "]";
  eng::LogCapture log;
  const ShopArt art(root.string());
  EXPECT_EQ(art.themeNames.front(), "Theme 1");
  EXPECT_EQ(art.trackNames.front(), "Track 1");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "not a regular file"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "larger than"));
  fs::remove_all(root);
}

}  // namespace
