/*
 * Copies a parsed level's part orders, fold groups and win condition by position, so part and
 * group indices mean the same in both.
 */
#include "level_model.h"

namespace level_tools {

fold_rules::LevelDef MakeLevelDef(const levels::LevelFile& level) {
  fold_rules::LevelDef def;
  for (const levels::PartDef& part : level.parts) def.startOrders.push_back(part.order);
  for (const levels::GroupDef& group : level.groups) {
    def.groups.push_back({group.parts, group.prev, group.next, group.overlap});
  }
  def.winCondition = level.win;
  return def;
}

}  // namespace level_tools
