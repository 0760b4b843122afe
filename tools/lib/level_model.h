// The shared fold model of a parsed level: fold_rules::LevelDef, the data the game's own
// ordering arithmetic (fold_rules::PuzzleState) runs on, so the tools replay exactly what the
// components do.
#pragma once

#include "fold/fold_rules.h"
#include "level/level_file.h"

namespace level_tools {

fold_rules::LevelDef MakeLevelDef(const levels::LevelFile& level);

}  // namespace level_tools
