/*
 * Works out what a design does by replaying its folds, with geometry and stacking kept apart:
 * reflections say where parts lie, and the rules' puzzle state says which lies higher.
 * ComputeOverlaps fills the overlap lists that MakeRulesDef hands to the rules, so it has to run
 * before SolvedOrders or ChooseWinPairs. ChooseWinPairs then searches the final stackings, picks
 * pairs that rule out the wrong ones, and has the solver confirm the result.
 */
#include "fold_analysis.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "level_solver.h"

namespace level_tools {
namespace {

// Shared by the overlap lists and the win pairs, so both agree on what counts as lying on
// something.
constexpr double kLandArea = 1e-3;  // footprints sharing less than this merely touch

// Bit p of the mask stands for group p, so group indexes must stay below 32. A group with an empty
// prev list is ready at once.
bool PrevDone(const DesignGroup& g, uint32_t mask) {
  for (int p : g.prev) {
    if (!(mask & (1u << p))) return false;
  }
  return true;
}

}  // namespace

// The result is a snapshot: later changes to the design's overlap lists or win pairs need a new
// call.
fold_rules::LevelDef MakeRulesDef(const FoldDesign& design) {
  fold_rules::LevelDef def;
  def.startOrders.assign(design.parts.size(), 0);
  for (const DesignGroup& g : design.groups) def.groups.push_back({g.parts, g.prev, g.next, g.overlap});
  def.winCondition = design.win;
  return def;
}

// Fold lines stay fixed in the sheet's coordinates, and each reflection is applied after the
// part's earlier ones. Order matters because reflections over different lines generally do not
// commute. Nothing here checks that the order respects the prev lists.
std::vector<Motion> MotionsAfter(const FoldDesign& design, const std::vector<int>& groupOrder) {
  std::vector<Motion> motions(design.parts.size());
  for (int g : groupOrder) {
    const DesignGroup& group = design.groups[static_cast<size_t>(g)];
    const Motion flip = ReflectionOver(group.line);
    for (int p : group.parts) motions[static_cast<size_t>(p)] = motions[static_cast<size_t>(p)].Then(flip);
  }
  return motions;
}

void ComputeOverlaps(FoldDesign& design) {
  const size_t groupCount = design.groups.size();
  std::vector<std::set<int>> overlap(groupCount);
  std::set<uint32_t> seen;
  // Depth-first over the sets of folded groups; the path that reached a set gives the motions
  // (a part's groups are chained by the lists, so every path folds them in the same order).
  std::vector<std::pair<uint32_t, std::vector<int>>> stack{{0u, {}}};
  while (!stack.empty()) {
    auto [mask, path] = stack.back();
    stack.pop_back();
    // Several paths can push the same set before it is popped, so the test sits here. Three
    // independent groups give 8 sets to expand instead of 16 paths.
    if (!seen.insert(mask).second) continue;
    const std::vector<Motion> motions = MotionsAfter(design, path);
    std::vector<Polygon> now;
    for (size_t p = 0; p < design.parts.size(); ++p)
      now.push_back(Transform(design.parts[p].rest, motions[p]));
    for (size_t g = 0; g < groupCount; ++g) {
      const DesignGroup& group = design.groups[g];
      if ((mask & (1u << g)) || !PrevDone(group, mask)) continue;
      const Motion flip = ReflectionOver(group.line);
      for (int mine : group.parts) {
        const Polygon footprint = Transform(now[static_cast<size_t>(mine)], flip);
        for (size_t other = 0; other < design.parts.size(); ++other) {
          // Parts of one group turn together, so they never count as landed on by each other.
          if (std::find(group.parts.begin(), group.parts.end(), static_cast<int>(other)) != group.parts.end())
            continue;
          if (OverlapArea(footprint, now[other]) > kLandArea) overlap[g].insert(static_cast<int>(other));
        }
      }
      std::vector<int> longer = path;
      longer.push_back(static_cast<int>(g));
      stack.push_back({mask | (1u << g), std::move(longer)});
    }
  }
  // The sets make each list sorted and free of duplicates, replacing whatever the group held
  // before.
  for (size_t g = 0; g < groupCount; ++g)
    design.groups[g].overlap.assign(overlap[g].begin(), overlap[g].end());
}

std::vector<int32_t> SolvedOrders(const FoldDesign& design) {
  const fold_rules::LevelDef def = MakeRulesDef(design);
  fold_rules::PuzzleState state(def);
  for (int g : design.solution) state.Fold(g);
  return state.orders();
}

// Searches with no win condition first, so that every complete stacking is collected, then chooses
// pairs and solves again with them in place. An error return can leave the win list and difficulty
// figures cleared or partly filled.
std::optional<std::string> ChooseWinPairs(FoldDesign& design, SeededRandom& random) {
  design.win.clear();
  const fold_rules::LevelDef def = MakeRulesDef(design);
  // Every stacking a complete fold order can end in, found over distinct states.
  std::set<std::vector<int32_t>> finals;
  std::set<std::pair<std::vector<int32_t>, std::vector<int32_t>>> visited;
  std::vector<fold_rules::PuzzleState> stack{fold_rules::PuzzleState(def)};
  while (!stack.empty()) {
    fold_rules::PuzzleState state = stack.back();
    stack.pop_back();
    // What follows depends on orders and status together, so both form the key; fold sequences
    // that meet in the same state are explored once.
    if (!visited.insert({state.orders(), state.status()}).second) continue;
    if (state.IsComplete()) {
      finals.insert(state.orders());
      continue;
    }
    for (const PressChoice& choice : PressChoices(def, state)) {
      fold_rules::PuzzleState next = state;
      next.Fold(choice.group);
      stack.push_back(std::move(next));
    }
  }
  const std::vector<int32_t> solved = SolvedOrders(design);
  // Pairs of parts lying on each other when folded, oriented as the solution stacks them.
  const std::vector<Motion> motions = MotionsAfter(design, design.solution);
  std::vector<Polygon> folded;
  for (size_t p = 0; p < design.parts.size(); ++p)
    folded.push_back(Transform(design.parts[p].rest, motions[p]));
  std::vector<std::pair<int, int>> pairs;
  for (size_t i = 0; i < folded.size(); ++i) {
    for (size_t j = i + 1; j < folded.size(); ++j) {
      if (OverlapArea(folded[i], folded[j]) <= kLandArea) continue;
      if (solved[i] == solved[j])
        return "parts " + design.parts[i].id + " and " + design.parts[j].id +
               " lie on each other with equal orders";
      // The upper part goes first: if part 0 ends at order 2 and part 3 at order 5, the pair is
      // {3, 0}.
      if (solved[i] > solved[j])
        pairs.push_back({static_cast<int>(i), static_cast<int>(j)});
      else
        pairs.push_back({static_cast<int>(j), static_cast<int>(i)});
    }
  }
  if (pairs.empty()) return std::string("no part lies on another when folded");
  design.difficulty.overlapPairs = static_cast<int>(pairs.size());
  // Strict, so a stacking that leaves the two parts level counts as wrong.
  auto holds = [](const std::vector<int32_t>& orders, std::pair<int, int> pair) {
    return orders[static_cast<size_t>(pair.first)] > orders[static_cast<size_t>(pair.second)];
  };
  // Wrong stackings: any pair the other way round (the picture would show broken). A set cover
  // of them by pairs, greedily, ties broken by the seeded source.
  std::vector<std::vector<int32_t>> wrong;
  for (const auto& f : finals) {
    for (const auto& pair : pairs) {
      if (!holds(f, pair)) {
        wrong.push_back(f);
        break;
      }
    }
  }
  std::vector<char> covered(wrong.size(), 0);
  size_t left = wrong.size();
  std::vector<size_t> tieOrder(pairs.size());
  for (size_t i = 0; i < tieOrder.size(); ++i) tieOrder[i] = i;
  // Shuffled once; the strict comparison below keeps the first of equally good pairs in this
  // order, so the seed decides ties.
  random.Shuffle(tieOrder);
  while (left > 0) {
    size_t best = pairs.size(), bestCount = 0;
    for (size_t k : tieOrder) {
      size_t count = 0;
      for (size_t w = 0; w < wrong.size(); ++w) count += (!covered[w] && !holds(wrong[w], pairs[k])) ? 1 : 0;
      if (count > bestCount) {
        best = k;
        bestCount = count;
      }
    }
    // Each entry in wrong breaks at least one pair, so every round covers something and the loop
    // ends; this return is a guard.
    if (best == pairs.size()) return std::string("a wrong stacking cannot be told apart");
    // The win list is flat: upper part, then lower part, for each chosen pair.
    design.win.push_back(pairs[best].first);
    design.win.push_back(pairs[best].second);
    for (size_t w = 0; w < wrong.size(); ++w) {
      if (!covered[w] && !holds(wrong[w], pairs[best])) {
        covered[w] = 1;
        --left;
      }
    }
  }
  if (design.win.empty()) {
    // Every order ends alike: one pair that always holds keeps the condition meaningful.
    design.win.push_back(pairs[tieOrder[0]].first);
    design.win.push_back(pairs[tieOrder[0]].second);
  }
  // The definition is rebuilt because the earlier one was made with an empty win list. A truncated
  // search is refused, since its counts would not cover all orders.
  SolveOptions counting;
  counting.countOrders = true;
  const SolveResult solved2 = SolveLevel(MakeRulesDef(design), counting);
  if (solved2.winningOrders == 0 || solved2.truncated)
    return std::string("the solver finds no winning order");
  fold_rules::LevelDef withWin = MakeRulesDef(design);
  fold_rules::PuzzleState replay(withWin);
  for (int g : design.solution) replay.Fold(g);
  if (!replay.IsWon()) return std::string("the seeded solution does not win");
  design.difficulty.ordersTried = solved2.ordersTried;
  design.difficulty.winningOrders = solved2.winningOrders;
  // Longest chain of prev links, in groups.
  std::vector<int> depth(design.groups.size(), 0);
  // Walking in solution order means a group's prev groups already have their depth. With group 1
  // after 0, and group 2 after both, the depths are 1, 2 and 3.
  for (int g : design.solution) {
    int d = 1;
    for (int p : design.groups[static_cast<size_t>(g)].prev)
      d = std::max(d, depth[static_cast<size_t>(p)] + 1);
    depth[static_cast<size_t>(g)] = d;
  }
  // A design without groups has no chain at all.
  design.difficulty.dependencyDepth = depth.empty() ? 0 : *std::max_element(depth.begin(), depth.end());
  return std::nullopt;
}

// Each point doubles the orders tried per winning one: 24 tried with 3 winning scores 3, and 0
// means every order wins. Missing counts also give 0, which avoids dividing by zero or taking the
// log of zero.
double DifficultyFigures::Score() const {
  if (winningOrders == 0 || ordersTried == 0) return 0.0;
  return std::log2(static_cast<double>(ordersTried) / static_cast<double>(winningOrders));
}

}  // namespace level_tools
