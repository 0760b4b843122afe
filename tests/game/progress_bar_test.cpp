// The progress bar's block arithmetic through the real bar, redrawn by the level manager, and
// its hiding from level 106 on.
#include "game/level_flow_fixture.h"

namespace level_flow {
namespace {

// The tests save a level, build the level flow and then read which sprites the real bar put on its
// dots and thumbnail. Levels run in blocks of 21: level minus one, divided by 21, gives the block
// and so the thumbnail, and the remainder plus one gives the number of filled dots. Templates and
// the saved level have to be in place before Build, which draws the bar. Five blocks end at level
// 105, after which the bar is hidden.
struct BarCase {
  int level;
  int filled;
  int thumbnail;
};
class ProgressBar : public LevelFlow, public testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBar, FillsThePositionInTheBlockAndShowsTheBlocksTheme) {
  const BarCase c = GetParam();
  AddTemplates({c.level});
  prefs.SetInt("CurrentLevel", c.level);
  Build();
  // Dots count from 1 here and from 0 in the list; at level 22 only the first is filled.
  for (int k = 1; k <= 21; ++k) {
    EXPECT_EQ(progress->progressDots[static_cast<size_t>(k - 1)]->sprite,
              k <= c.filled ? progress->progressDotFill : progress->progressDotOutline)
        << "dot " << k;
  }
  EXPECT_EQ(progress->thumbnail->sprite, progress->thumbnailSprites[static_cast<size_t>(c.thumbnail)]);
  // Drawing again from the same saved level gives the same picture.
  progress->UpdateProgressBar();
  EXPECT_EQ(progress->progressDots[20]->sprite,
            c.filled == 21 ? progress->progressDotFill : progress->progressDotOutline);
}

// The levels sit on block edges: 21 fills the bar, 22 starts the next block with one dot.
INSTANTIATE_TEST_SUITE_P(Levels, ProgressBar,
                         testing::Values(BarCase{1, 1, 0}, BarCase{20, 20, 0}, BarCase{21, 21, 0},
                                         BarCase{22, 1, 1}, BarCase{43, 1, 2}, BarCase{85, 1, 4},
                                         BarCase{105, 21, 4}));

TEST_F(LevelFlow, NextLevelRedrawsTheBarAndANewBlockEmptiesIt) {
  AddTemplates({21, 22});
  prefs.SetInt("CurrentLevel", 21);
  Build();
  // The last dot must start filled, or finding it empty later would prove nothing.
  ASSERT_EQ(progress->progressDots[20]->sprite, progress->progressDotFill);
  manager->NextLevel();
  EXPECT_EQ(progress->progressDots[0]->sprite, progress->progressDotFill);
  EXPECT_EQ(progress->progressDots[1]->sprite, progress->progressDotOutline);
  EXPECT_EQ(progress->progressDots[20]->sprite, progress->progressDotOutline);
  EXPECT_EQ(progress->thumbnail->sprite, progress->thumbnailSprites[1]);
}

TEST_F(LevelFlow, LeavingLevel105HidesTheBarForGoodWithoutRedrawingIt) {
  AddTemplates({105, 106, 107});
  prefs.SetInt("CurrentLevel", 105);
  Build();
  // A redraw for level 106 would work out block 5, so an unchanged thumbnail shows that none took
  // place.
  const eng::SpritePtr before = progress->thumbnail->sprite;
  manager->NextLevel();
  EXPECT_FALSE(progress->gameObject().activeSelf());
  EXPECT_EQ(progress->thumbnail->sprite, before);
  manager->NextLevel();
  EXPECT_FALSE(progress->gameObject().activeSelf());
}

TEST_F(LevelFlow, AGameStartedPast105NeverDrawsTheBar) {
  AddTemplates({1, 11});
  prefs.SetInt("CurrentLevel", 201);
  Build();
  EXPECT_FALSE(progress->gameObject().activeSelf());
  // Dots have no sprite until the bar is first drawn.
  for (const auto& dot : progress->progressDots) EXPECT_EQ(dot->sprite, nullptr);
  EXPECT_EQ(progress->thumbnail->sprite, nullptr);
  // Asked directly (a bar started before the level manager), it still reads past no list.
  progress->UpdateProgressBar();
  // Level 201 works out to block 9, which has no thumbnail, so the image stays empty.
  EXPECT_EQ(progress->thumbnail->sprite, nullptr);
}

// Subtracting one first keeps a block's last level inside it: 42 gives 41, so block 1 and position
// 21, where 42 undiminished would give block 2.
TEST(ProgressBarArithmetic, PositionAndBlockOfALevel) {
  const struct {
    int level, position, block;
  } cases[] = {{1, 1, 0}, {21, 21, 0}, {22, 1, 1}, {42, 21, 1}, {85, 1, 4}, {105, 21, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(ProgressBarManager::PositionInBlock(c.level), c.position) << c.level;
    EXPECT_EQ(ProgressBarManager::BlockIndex(c.level), c.block) << c.level;
  }
}

}  // namespace
}  // namespace level_flow
