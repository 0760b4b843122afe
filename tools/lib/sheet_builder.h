// Builds the sheet of a level: a base shape, flaps that fold over its edges (up to a fold in
// half), and flaps of flaps that fold onto their flap before it folds. Each flap is the mirror
// image, across its hinge, of a region inside what it will cover, so the folded sheet lies
// within the base and the finished picture is whole. Then the groups with their prev/next
// lists (a flap's own flaps before it, plus the recipe's extra links) and a seeded solution.
#pragma once

#include <optional>
#include <string>

#include "difficulty_curve.h"
#include "fold_design.h"
#include "seeded_random.h"

namespace level_tools {

// The sheet must fit the portrait screen with room for the interface.
inline constexpr double kSheetHalfWidth = 2.72;
inline constexpr double kSheetHalfHeight = 3.55;

Polygon BaseShape(const std::string& name, double size);

// One attempt; nullopt when the seeded choices did not fit (the caller tries again with the
// same random source, which has moved on).
std::optional<FoldDesign> BuildSheet(const LevelRecipe& recipe, const std::string& shape,
                                     SeededRandom& random);

}  // namespace level_tools
