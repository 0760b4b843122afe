/*
 * Builds the level in loops over the flap count: start orders, one group per flap, then a chain of
 * neighbouring pairs as the win condition.
 */
#include "overlap_levels.h"

namespace level_tools {

fold_rules::LevelDef FullyOverlappingFlaps(int flaps, WinningOrder winning) {
  fold_rules::LevelDef level;
  for (int i = 0; i <= flaps; ++i) level.startOrders.push_back(i);
  for (int i = 1; i <= flaps; ++i) {
    fold_rules::GroupDef group;
    group.parts = {i};
    // With 3 flaps, group 0 folds part 1 and overlaps 0, 2 and 3.
    for (int j = 0; j <= flaps; ++j) {
      if (j != i) group.overlap.push_back(j);
    }
    level.groups.push_back(group);
  }
  // A flap folded later lies above every flap folded before it.
  for (int i = 2; i <= flaps; ++i) {
    // A pair names the upper part first: 3 flaps give 2, 1, 3, 2 here and 1, 2, 2, 3 in the other
    // case.
    if (winning == WinningOrder::FirstSearched) {
      level.winCondition.insert(level.winCondition.end(), {i, i - 1});
    } else {
      level.winCondition.insert(level.winCondition.end(), {i - 1, i});
    }
  }
  return level;
}

}  // namespace level_tools
