/*
 * Turns a winning fold order into parts to press, and falls back on a depth-first search when that
 * order cannot be pressed. Both routes carry a puzzle state forward one fold at a time, since what
 * can be touched depends on the folds already made. For each fold, the outlines are rebuilt from
 * the state's history and sampled on a grid for a point that nothing above covers.
 */
#include "touch_solution.h"

#include "engine/hit_area.h"
#include "level_model.h"
#include "level_solver.h"

namespace level_tools {
namespace {

// Doubles the projection of p on the line and subtracts p's offset: with a line from (0,0) to
// (2,0), the point (1,3) goes to (1,-3).
glm::vec2 Reflect(glm::vec2 p, const levels::LineDef& line) {
  const glm::vec2 d = line.to - line.from;
  const float length2 = glm::dot(d, d);
  // A line of almost no length has no direction, so the point stays put and the division below
  // never meets zero.
  if (length2 < 1e-12f) return p;
  const glm::vec2 rel = p - line.from;
  const glm::vec2 along = d * (glm::dot(rel, d) / length2);
  return line.from + 2.0f * along - rel;
}

std::vector<glm::vec2> PlacedOutline(const levels::LevelFile& level, const std::vector<int>& history,
                                     int part) {
  std::vector<glm::vec2> outline = level.parts[static_cast<size_t>(part)].polygon;
  // Replays the folds in history order; reflections over different lines do not commute in
  // general, so the order matters.
  for (int g : history) {
    const levels::GroupDef& group = level.groups[static_cast<size_t>(g)];
    bool holds = false;
    for (int p : group.parts) holds = holds || p == part;
    // A fold moves the part only if its group lists it, and a negative line index means there is
    // nothing to reflect over.
    if (!holds || group.line < 0) continue;
    for (glm::vec2& v : outline) v = Reflect(v, level.lines[static_cast<size_t>(group.line)]);
  }
  return outline;
}

// The first part of `group`, in list order, whose press folds it and which can be touched.
int TouchablePress(const levels::LevelFile& level, const fold_rules::PuzzleState& state, int group) {
  for (int p : level.groups[static_cast<size_t>(group)].parts) {
    if (state.GroupForPress(p) == group && UncoveredPoint(level, state, p)) return p;
  }
  return -1;
}

// Depth-first search over fold orders; the node count is shared by all branches, so the limit
// bounds the whole search and not its depth.
class TouchSearch {
 public:
  TouchSearch(const levels::LevelFile& level, size_t maxNodes) : level_(level), maxNodes_(maxNodes) {}

  bool Find(const fold_rules::PuzzleState& state, TouchSolution& out) {
    // A complete state ends the branch either way: when it is not won, the caller undoes its last
    // fold and tries the next group.
    if (state.IsComplete()) return state.IsWon();
    if (++nodes_ > maxNodes_) return false;
    for (size_t g = 0; g < level_.groups.size(); ++g) {
      if (state.status()[g] != 0) continue;
      const int press = TouchablePress(level_, state, static_cast<int>(g));
      if (press < 0) continue;
      fold_rules::PuzzleState next = state;
      next.Fold(static_cast<int>(g));
      out.groups.push_back(static_cast<int>(g));
      out.presses.push_back(press);
      // Success returns before the pops, leaving the full path in `out`; a failed branch takes
      // back just what it added.
      if (Find(next, out)) return true;
      out.groups.pop_back();
      out.presses.pop_back();
    }
    return false;
  }

 private:
  const levels::LevelFile& level_;
  size_t maxNodes_;
  size_t nodes_ = 0;
};

}  // namespace

std::optional<glm::vec2> UncoveredPoint(const levels::LevelFile& level, const fold_rules::PuzzleState& state,
                                        int part) {
  const std::vector<glm::vec2> own = PlacedOutline(level, state.history(), part);
  if (own.size() < 3) return std::nullopt;
  std::vector<std::vector<glm::vec2>> above;  // the parts drawn over this one, or level with it
  for (size_t q = 0; q < level.parts.size(); ++q) {
    // Equal order counts as covering, so two overlapping parts on the same level hide each other
    // where they overlap.
    if (static_cast<int>(q) == part || state.orders()[q] < state.orders()[static_cast<size_t>(part)])
      continue;
    above.push_back(PlacedOutline(level, state.history(), static_cast<int>(q)));
  }
  glm::vec2 min = own[0], max = own[0];
  for (const glm::vec2& v : own) {
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
  // The grid the game's tests press on.
  constexpr int kSteps = 24;
  // Running from 1 to 23 keeps samples off the bounding box's edges: a box 48 wide is tried at 2,
  // 4, ... 46.
  for (int i = 1; i < kSteps; ++i) {
    for (int j = 1; j < kSteps; ++j) {
      const glm::vec2 p =
          min + (max - min) * glm::vec2(static_cast<float>(i), static_cast<float>(j)) / float{kSteps};
      if (!eng::PolygonContains(own, p)) continue;
      bool covered = false;
      for (const auto& other : above) covered = covered || eng::PolygonContains(other, p);
      if (!covered) return p;
    }
  }
  return std::nullopt;
}

TouchSolution SolveByTouch(const levels::LevelFile& level, size_t maxNodes) {
  return SolveByTouch(level, FindWinningOrder(MakeLevelDef(level)), maxNodes);
}

TouchSolution SolveByTouch(const levels::LevelFile& level, const WinSearch& solved, size_t maxNodes) {
  if (solved.verdict == Verdict::Unsolvable) return {};
  const std::vector<int>& winningGroups = solved.groups;
  const fold_rules::LevelDef def = MakeLevelDef(level);
  const fold_rules::PuzzleState start(def);
  TouchSolution solution;
  // The solver's own order, each fold pressed on a part that can be touched.
  fold_rules::PuzzleState state = start;
  // An empty order from the solver proves nothing playable, so it goes on to the search.
  bool playable = !winningGroups.empty();
  for (int g : winningGroups) {
    const int press = TouchablePress(level, state, g);
    if (press < 0) {
      playable = false;
      break;
    }
    solution.groups.push_back(g);
    solution.presses.push_back(press);
    state.Fold(g);
  }
  if (playable) {
    solution.found = true;
    return solution;
  }
  // Drops the presses gathered before the order failed, because the search appends to these lists
  // and starts again from the unfolded state.
  solution = {};
  TouchSearch search(level, maxNodes);
  solution.found = search.Find(start, solution);
  if (!solution.found) solution = {};
  return solution;
}

}  // namespace level_tools
