// What a designed sheet does when folded: where each part lies after any set of folds, which
// parts each group can come to cover (its overlap list), the stacking every fold order ends in,
// the win pairs that tell the solution apart from wrong orders, and the difficulty figures.
// All stacking goes through fold_rules (the game's own arithmetic) and the shared solver.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fold/fold_rules.h"
#include "fold_design.h"
#include "seeded_random.h"

namespace level_tools {

fold_rules::LevelDef MakeRulesDef(const FoldDesign& design);

// Each part's motion after folding `groupOrder` in turn.
std::vector<Motion> MotionsAfter(const FoldDesign& design, const std::vector<int>& groupOrder);

// Fills every group's overlap list: each part its folded footprint can land on in any state the
// prev/next lists allow, with the other groups folded or not as that state has them.
void ComputeOverlaps(FoldDesign& design);

// Chooses the win pairs and fills the difficulty figures; an error when the design cannot be
// told apart (parts lying on each other with equal orders) or the solver finds no winning order.
std::optional<std::string> ChooseWinPairs(FoldDesign& design, SeededRandom& random);

// Sorting orders after folding the solution.
std::vector<int32_t> SolvedOrders(const FoldDesign& design);

}  // namespace level_tools
