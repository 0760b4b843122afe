#include "level/progress_bar_manager.h"

#include "engine/image.h"
#include "engine/log.h"
#include "settings/save_load_manager.h"

int ProgressBarManager::PositionInBlock(int level) {
  const int n = level % BLOCK_LEVELS;
  return n == 0 ? BLOCK_LEVELS : n;
}

int ProgressBarManager::BlockIndex(int level) {
  return (level - 1) / BLOCK_LEVELS;
}

void ProgressBarManager::VisitRefs(eng::RefVisitor& visitor) {
  for (auto& dot : progressDots) visitor.Visit(dot);
  visitor.Visit(thumbnail);
}

void ProgressBarManager::Start() {
  UpdateProgressBar();
}

void ProgressBarManager::UpdateProgressBar() {
  const int level = SaveLoadManager::LoadCurrentLevel();
  // Levels past the last block, and numbers a damaged store may hold below 1, have no bar.
  if (level < 1 || level > LAST_PROGRESS_LEVEL) return;
  const int n = PositionInBlock(level);
  for (size_t k = 1; k <= progressDots.size(); ++k) {
    if (eng::Image* dot = progressDots[k - 1].get()) {
      dot->sprite = static_cast<int>(k) <= n ? progressDotFill : progressDotOutline;
    }
  }
  const size_t block = static_cast<size_t>(BlockIndex(SaveLoadManager::LoadCurrentLevel()));
  if (block >= thumbnailSprites.size()) {
    eng::LogWarning("progress bar: no thumbnail for block " + std::to_string(block));
    return;
  }
  if (eng::Image* image = thumbnail.get()) image->sprite = thumbnailSprites[block];
}
