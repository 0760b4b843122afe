// ProgressBarManager: the dots towards the next background theme and its thumbnail.
//
// Levels count in blocks of 21, the spacing of the theme reveals. The bar shows one dot per
// level of the block, filled up to the level in play, and the thumbnail of the theme that
// completing the block reveals (entry k of `thumbnailSprites` for block k, so entry 0 is
// theme 1). It redraws itself entirely from the saved level when it starts and whenever the
// level manager asks after a new level; it keeps no state of its own.
//
// For a level above 105 the level manager hides the bar for good. The bar itself draws nothing
// for such a level either (its thumbnail list covers blocks 0 to 4), whichever of the two
// starts first, and never reads past the end of its lists.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/sprite.h"

namespace eng {
class Image;
}

class ProgressBarManager : public eng::ComponentOf<ProgressBarManager> {
 public:
  static constexpr int BLOCK_LEVELS = 21;
  static constexpr int LAST_PROGRESS_LEVEL = 105;

  std::vector<eng::Ref<eng::Image>> progressDots;
  eng::SpritePtr progressDotOutline;
  eng::SpritePtr progressDotFill;
  std::vector<eng::SpritePtr> thumbnailSprites;
  eng::Ref<eng::Image> thumbnail;

  void UpdateProgressBar();

  // Position of level L in its block, 1..21 (a remainder of 0 counts as 21), and its block
  // index, (L - 1) / 21.
  static int PositionInBlock(int level);
  static int BlockIndex(int level);

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Start() override;
};
