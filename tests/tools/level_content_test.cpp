// The shipped levels: every one passes the checker (art rules included), and the difficulty
// climbs inside each block of 21. That regenerating them from the recorded seed gives the same
// bytes is the CTest content_levels_regenerate (tests/regenerate_levels.cmake).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../../tools/lib/difficulty_table.h"
#include "../../tools/lib/level_check.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(CREASELY_SOURCE_DIR) / "content";
constexpr int kShippedCount = 200;

TEST(ShippedLevels, EveryLevelPassesTheCheckerAndDifficultyClimbsInsideEachBlock) {
  std::vector<level_tools::LevelFigures> figures;
  for (int n = 1; n <= kShippedCount; ++n) {
    const level_tools::LevelReport report =
        level_tools::CheckLevel(kContent / "levels" / ("lv" + std::to_string(n) + ".json"));
    EXPECT_TRUE(report.ok()) << report.Summary() << (report.errors.empty() ? "" : ": " + report.errors[0]);
    EXPECT_TRUE(report.warnings.empty())
        << report.Summary() << ": " << (report.warnings.empty() ? "" : report.warnings[0]);
    if (!report.level || report.solve.winningOrders == 0) continue;
    figures.push_back({n, static_cast<int>(report.level->groups.size()),
                       std::log2(static_cast<double>(report.solve.ordersTried) /
                                 static_cast<double>(report.solve.winningOrders))});
  }
  const auto blocks = level_tools::SummariseByBlock(figures);
  std::printf("%s", level_tools::FormatBlockTable(blocks).c_str());
  ASSERT_EQ(blocks.size(), static_cast<size_t>((kShippedCount + 20) / 21));
  for (const auto& b : blocks) {
    if (b.levels < 21) continue;  // a partial last block has no end to compare
    EXPECT_GT(b.lastGroups, b.firstGroups) << "block " << b.block + 1 << " does not climb";
  }
  // Each block after the first starts easier than the one before ended.
  for (size_t i = 1; i < blocks.size(); ++i)
    EXPECT_LT(blocks[i].firstGroups, blocks[i - 1].lastGroups) << "block " << i + 1;
  // The teaching levels: one flap; two flaps that never overlap (any order wins); an order that matters.
  ASSERT_GE(figures.size(), 3u);
  EXPECT_EQ(figures[0].groups, 1);
  EXPECT_EQ(figures[1].groups, 2);
  EXPECT_EQ(figures[1].score, 0.0);
  EXPECT_EQ(figures[2].groups, 2);
  EXPECT_GT(figures[2].score, 0.0);
}

}  // namespace
