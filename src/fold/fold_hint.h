// The hint: which part to press next, from the shared fold model (fold_rules.h).
//
//   fold_rules::Hint hint = fold_rules::NextHint(level, history);   // history: groups folded, in order
//   if (hint.kind == fold_rules::Hint::Kind::Fold) Pulse(hint.part);
//
// When the folds made so far extend a winning order, the hint is the next group of such an
// order, and the first of its parts whose press folds it now. When they extend none, the hint
// is a part whose press unfolds back to the longest prefix of the folds that does (a press on
// a part that folds nothing undoes the latest folds back to, and including, the latest folded
// group holding it); `keep` is that prefix's length. A complete history, a history the press
// rule could not have produced, or an unsolvable level give no hint.
//
// The search explores what presses can do, as the solver does, remembering states known to
// lead nowhere; it gives up (no hint) after `maxStates` distinct states.
#pragma once

#include <cstddef>
#include <vector>

#include "fold/fold_rules.h"

namespace fold_rules {

struct Hint {
  enum class Kind { None, Fold, Unfold };
  Kind kind = Kind::None;
  int part = -1;    // the part to press
  int group = -1;   // Fold: the group it folds; Unfold: the first group it undoes
  size_t keep = 0;  // folds left after the press (Fold: history + 1)
};

Hint NextHint(const LevelDef& level, const std::vector<int>& history, size_t maxStates = 200000);

}  // namespace fold_rules
