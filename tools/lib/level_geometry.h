// Geometry checks of a level along a fold order: at each fold, every part of the folding group
// must lie wholly on one side of the group's fold line (vertices on the line are allowed) with
// its centre off the line, as it lies at that moment. A fold turns its parts over the line,
// which in the paper's plane is a reflection, so later folds see the parts where earlier ones
// put them.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "level/level_file.h"

namespace level_tools {

// Problems found folding `groupOrder` (group indices) in turn; empty when the geometry is sound.
std::vector<std::string> CheckFoldGeometry(const levels::LevelFile& level,
                                           const std::vector<int>& groupOrder);

// `point` mirrored across the line.
glm::vec2 ReflectAcross(const levels::LineDef& line, glm::vec2 point);

}  // namespace level_tools
