// A generated level before it becomes a file: the sheet's parts at rest, the groups that fold
// them, the chosen solution and win pairs, and how the faces are painted. Parts and groups are
// indices; the flap tree says which part each flap hangs from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "polygon_math.h"

namespace level_tools {

struct DesignPart {
  std::string id;
  Polygon rest;     // counter-clockwise, world units, as the sheet lies at the start
  int parent = -1;  // the part this flap folds onto; -1 for the base
  Segment hinge;    // the edge it folds over (unused for the base)
  int depth = 0;    // 0 base, 1 flap of the base, 2 flap of a flap, ...
};

struct DesignGroup {
  std::string id;
  std::vector<int> parts;  // the hinge part first, then what hangs from it
  Segment line;
  std::vector<int> prev;
  std::vector<int> next;
  std::vector<int> overlap;
};

// Difficulty figures of a level: fold orders that presses can produce, and how many of them win.
struct DifficultyFigures {
  uint64_t ordersTried = 0;
  uint64_t winningOrders = 0;
  int dependencyDepth = 0;  // longest prev chain, in groups
  int overlapPairs = 0;     // pairs of parts that end up lying on each other
  double Score() const;     // log2(tried / winning): 0 when every order wins
};

struct FoldDesign {
  std::string shape;                // the base shape's name
  std::vector<DesignPart> parts;    // part 0 is the base
  std::vector<DesignGroup> groups;  // in the controller's search order
  std::vector<int> solution;        // group indices in folding order
  std::vector<int> win;             // part indices, pairs (above, below)
  DifficultyFigures difficulty;
};

}  // namespace level_tools
