/*
 * Turns a level number into the settings of a recipe and serves base shape names by index. Levels
 * up to 3 have fixed recipes; later ones derive theirs from one heat value that climbs through
 * blocks of 21 levels. Both lookups are pure, so equal input gives equal results.
 */
#include "difficulty_curve.h"

#include <algorithm>
#include <cmath>

namespace level_tools {

LevelRecipe RecipeForLevel(int level) {
  LevelRecipe r;
  r.level = level;
  if (level <= 1) {
    r.flaps = 1;
    r.reach = 0.55;
    r.noOverlap = true;
    return r;
  }
  if (level == 2) {
    r.flaps = 2;
    r.reach = 0.45;
    r.noOverlap = true;
    return r;
  }
  if (level == 3) {
    r.flaps = 2;
    r.reach = 0.8;
    r.mustOverlap = true;
    return r;
  }
  const int block = (level - 1) / 21;
  const int step = (level - 1) % 21;  // 0..20 inside the block
  // Heat: the climb inside a block plus a little per block; the start of a block falls back
  // below the end of the one before.
  const double heat = std::min(1.6, 0.2 * std::min(block, 6) + 0.8 * step / 20.0);
  // Level 24 is block 1, step 2: heat is 0.2 + 0.08 = 0.28, giving 3 + round(0.896) = 4 groups,
  // split into one sub-flap and three flaps.
  const int groups = std::clamp(3 + static_cast<int>(std::lround(3.2 * heat)), 3, 8);
  r.subSubFlaps = heat > 1.05 ? 1 : 0;
  r.subFlaps =
      std::max(0, static_cast<int>(std::lround(groups * std::min(0.45, 0.1 + 0.25 * heat))) - r.subSubFlaps);
  if (heat < 0.25) r.subFlaps = 0;
  r.flaps = std::max(1, groups - r.subFlaps - r.subSubFlaps);
  if (r.flaps == 1 && r.subFlaps == 0) r.flaps = 2;
  r.reach = std::min(0.95, 0.5 + 0.35 * heat);
  r.mustOverlap = r.flaps >= 2;
  // Heat just above 0.7 still floors to 0; 1.6 gives 2.
  r.extraLinks = heat > 0.7 ? static_cast<int>(std::floor((heat - 0.4) * 2.0)) : 0;
  r.allowHalf = heat > 0.5 && step % 3 == 1;
  return r;
}

namespace {
const char* const kShapes[] = {"square",       "rectangle", "tall-rectangle", "hexagon",
                               "tall-hexagon", "pentagon",  "octagon",        "dodecagon",
                               "trapezoid",    "house",     "shield",         "cut-square"};
}

int BaseShapeCount() {
  return static_cast<int>(sizeof(kShapes) / sizeof(kShapes[0]));
}
std::string BaseShapeName(int index) {
  // The index wraps, so 12 is square again; it must not be negative.
  return kShapes[index % BaseShapeCount()];
}

}  // namespace level_tools
