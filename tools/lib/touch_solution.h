// A winning order a finger can play: the solver (level_solver.h) knows only what each press
// folds, not whether the part it names can be touched. After earlier folds a part may lie
// wholly under paper folded over it (a press there reaches the paper on top), so the first part
// of a group in list order is not always one a player can press.
//
//   const TouchSolution s = level_tools::SolveByTouch(*loaded.level);
//   if (!s.found) ...                                  // no winning order can be played by touch
//   for (size_t k = 0; k < s.presses.size(); ++k) ...  // press part s.presses[k], folding s.groups[k]
//
// Each press names a part whose press folds the group (the game's press rule) and which shows
// on top at some point (no part of equal or higher sorting order covers it there), its outline
// placed by reflecting it over the lines of the folds made so far. The solver's own winning
// order is tried first; when one of its folds has no such part, the winning orders are searched
// in press order for one that has (at most `maxNodes` states). Only the winning order is asked
// of the solver: neither the order counts nor the safe-range search.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "fold/fold_rules.h"
#include "level/level_file.h"
#include "level_solver.h"

namespace level_tools {

struct TouchSolution {
  bool found = false;
  std::vector<int> groups;   // group indices, in fold order
  std::vector<int> presses;  // part indices, one per fold
};

TouchSolution SolveByTouch(const levels::LevelFile& level, size_t maxNodes = 200'000);
// The same from the solver's answer the caller already has: a level the solver proved
// unsolvable is not searched again.
TouchSolution SolveByTouch(const levels::LevelFile& level, const WinSearch& solved,
                           size_t maxNodes = 200'000);

// A point of part `part` no other part covers in `state`, reached from the start by the folds of
// state.history(); none when it is wholly covered.
std::optional<glm::vec2> UncoveredPoint(const levels::LevelFile& level, const fold_rules::PuzzleState& state,
                                        int part);

}  // namespace level_tools
