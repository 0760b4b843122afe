// The art rules on small fixtures, each made from a generated level and changed to break one
// rule (tests/fixtures/art/levels): the checker names the broken rule, and the level as
// generated passes them all.
#include "../../tools/lib/level_art.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../tools/lib/level_check.h"

namespace {

const std::filesystem::path kArt =
    std::filesystem::path(CREASELY_SOURCE_DIR) / "tests" / "fixtures" / "art" / "levels";

TEST(ArtRules, EachFixtureFailsTheRuleItBreaks) {
  const struct {
    const char* file;
    const char* rule;  // a part of the message the checker gives
  } cases[] = {
      {"spill.json", "of the picture lies outside the solved paper"},
      {"small_picture.json", "of a 1080 x 1920 screen's width"},
      {"low_density.json", "texels per world unit, below the phone's"},
      {"low_contrast.json", "its edge contrasts"},
      {"copy_shows.json", "its copy shows past the sheet during play"},
      {"image_differs.json", "the \"Image\" differs from the solved paper"},
      {"no_pattern.json", "starts on a flat face"},
      {"scrap.json", "a scrap of the picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const level_tools::LevelReport report = level_tools::CheckLevel(kArt / c.file);
    ASSERT_TRUE(report.level) << report.Summary();
    EXPECT_GT(report.solve.winningOrders, 0u) << "still solvable: only the art is broken";
    bool named = false;
    for (const std::string& e : report.errors) named = named || e.find(c.rule) != std::string::npos;
    EXPECT_TRUE(named) << (report.errors.empty() ? "no error at all" : report.errors.front());
  }
}

TEST(ArtRules, TheGeneratedLevelPassesThemAll) {
  const level_tools::LevelReport report = level_tools::CheckLevel(kArt / "good.json");
  EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
  ASSERT_TRUE(report.art);
  EXPECT_GE(report.art->pictureShare, level_tools::kMinPictureShare);
  EXPECT_LE(report.art->pictureShare, level_tools::kMaxPictureShare);
  EXPECT_GE(report.art->texelDensity + 0.5, 192.0);
  EXPECT_EQ(report.art->scraps, 0);
  // Left out on request: the format and fold checks alone.
  EXPECT_FALSE(level_tools::CheckLevel(kArt / "low_contrast.json", /*art=*/false).art);
  EXPECT_TRUE(level_tools::CheckLevel(kArt / "low_contrast.json", /*art=*/false).ok());
}

TEST(ArtRules, ContrastRatioFollowsRelativeLuminance) {
  EXPECT_NEAR(level_tools::ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(level_tools::ContrastRatio({128, 128, 128}, {128, 128, 128}), 1.0, 1e-9);
  EXPECT_NEAR(level_tools::ContrastRatio({255, 255, 255}, {118, 118, 118}), 4.54, 0.01);
}

}  // namespace
