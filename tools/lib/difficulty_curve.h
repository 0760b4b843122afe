// The difficulty curve: what each level number asks of the generator. Levels 1 to 3 teach (one
// flap; two flaps that never touch; two flaps whose order matters); from level 4 a staircase
// climbs inside each block of 21 levels (the progress bar's block) and eases at the start of the
// next, each block starting a little higher than the last.
#pragma once

#include <string>

namespace level_tools {

struct LevelRecipe {
  int level = 1;
  int flaps = 1;             // flaps folding over the base's edges
  int subFlaps = 0;          // flaps folding onto a flap before it folds
  int subSubFlaps = 0;       // flaps folding onto a sub-flap before it folds
  double reach = 0.5;        // how far a flap reaches into what it covers, 0..1
  bool mustOverlap = false;  // some two flaps land on each other: their order matters
  bool noOverlap = false;    // no two flaps land on each other
  int extraLinks = 0;        // order links added between flaps beyond what the paper needs
  bool allowHalf = false;    // a flap may be as large as the whole base (a fold in half)
};

LevelRecipe RecipeForLevel(int level);

// The base shapes the generator knows, and the one of them a level uses: never the same as the
// level before.
int BaseShapeCount();
std::string BaseShapeName(int index);

}  // namespace level_tools
