#include "sheet_builder.h"

#include <algorithm>
#include <cmath>

namespace level_tools {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTouchArea = 1e-4;  // areas below this count as edges merely touching

// The corners of the regular base shapes on the unit circle, written out: C libraries differ
// in the last bit of cos and sin, and one seed must give the same sheet on every platform (the
// puzzle of the day is made on the player's device). These are the values the shipped levels
// were generated with: cos and sin of (start + 360 i / sides) degrees.
struct UnitCorner {
  int sides;
  double startDegrees;
  int i;
  double cos, sin;
};
constexpr UnitCorner kUnitCorners[] = {{6, 0.0, 0, 0x1p+0, 0x0p+0},
                                       {6, 0.0, 1, 0x1.0000000000001p-1, 0x1.bb67ae8584caap-1},
                                       {6, 0.0, 2, -0x1.ffffffffffffcp-2, 0x1.bb67ae8584cabp-1},
                                       {6, 0.0, 3, -0x1p+0, 0x1.1a62633145c07p-53},
                                       {6, 0.0, 4, -0x1.0000000000004p-1, -0x1.bb67ae8584ca8p-1},
                                       {6, 0.0, 5, 0x1.0000000000001p-1, -0x1.bb67ae8584caap-1},
                                       {6, 90.0, 0, 0x1.1a62633145c07p-54, 0x1p+0},
                                       {6, 90.0, 1, -0x1.bb67ae8584cabp-1, 0x1.fffffffffffffp-2},
                                       {6, 90.0, 2, -0x1.bb67ae8584caap-1, -0x1.0000000000001p-1},
                                       {6, 90.0, 3, -0x1.a79394c9e8a0ap-53, -0x1p+0},
                                       {6, 90.0, 4, 0x1.bb67ae8584ca8p-1, -0x1.0000000000004p-1},
                                       {6, 90.0, 5, 0x1.bb67ae8584caep-1, 0x1.ffffffffffff3p-2},
                                       {5, 90.0, 0, 0x1.1a62633145c07p-54, 0x1p+0},
                                       {5, 90.0, 1, -0x1.e6f0e134454ffp-1, 0x1.3c6ef372fe951p-2},
                                       {5, 90.0, 2, -0x1.2cf2304755a5fp-1, -0x1.9e3779b97f4a7p-1},
                                       {5, 90.0, 3, 0x1.2cf2304755a5cp-1, -0x1.9e3779b97f4a9p-1},
                                       {5, 90.0, 4, 0x1.e6f0e134455p-1, 0x1.3c6ef372fe94bp-2},
                                       {8, 22.5, 0, 0x1.d906bcf328d46p-1, 0x1.87de2a6aea963p-2},
                                       {8, 22.5, 1, 0x1.87de2a6aea964p-2, 0x1.d906bcf328d46p-1},
                                       {8, 22.5, 2, -0x1.87de2a6aea962p-2, 0x1.d906bcf328d46p-1},
                                       {8, 22.5, 3, -0x1.d906bcf328d46p-1, 0x1.87de2a6aea965p-2},
                                       {8, 22.5, 4, -0x1.d906bcf328d48p-1, -0x1.87de2a6aea959p-2},
                                       {8, 22.5, 5, -0x1.87de2a6aea95ep-2, -0x1.d906bcf328d47p-1},
                                       {8, 22.5, 6, 0x1.87de2a6aea967p-2, -0x1.d906bcf328d45p-1},
                                       {8, 22.5, 7, 0x1.d906bcf328d47p-1, -0x1.87de2a6aea95fp-2},
                                       {12, 15.0, 0, 0x1.ee8dd4748bf15p-1, 0x1.0907dc193069p-2},
                                       {12, 15.0, 1, 0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bccp-1},
                                       {12, 15.0, 2, 0x1.0907dc193069p-2, 0x1.ee8dd4748bf15p-1},
                                       {12, 15.0, 3, -0x1.0907dc1930692p-2, 0x1.ee8dd4748bf15p-1},
                                       {12, 15.0, 4, -0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},
                                       {12, 15.0, 5, -0x1.ee8dd4748bf14p-1, 0x1.0907dc1930695p-2},
                                       {12, 15.0, 6, -0x1.ee8dd4748bf16p-1, -0x1.0907dc1930689p-2},
                                       {12, 15.0, 7, -0x1.6a09e667f3bcep-1, -0x1.6a09e667f3bccp-1},
                                       {12, 15.0, 8, -0x1.0907dc193068ep-2, -0x1.ee8dd4748bf15p-1},
                                       {12, 15.0, 9, 0x1.0907dc1930697p-2, -0x1.ee8dd4748bf14p-1},
                                       {12, 15.0, 10, 0x1.6a09e667f3bcbp-1, -0x1.6a09e667f3bcep-1},
                                       {12, 15.0, 11, 0x1.ee8dd4748bf15p-1, -0x1.0907dc193068fp-2}};

Polygon Regular(int sides, double radius, double startDegrees) {
  Polygon p;
  for (int i = 0; i < sides; ++i) {
    bool found = false;
    for (const UnitCorner& c : kUnitCorners) {
      if (c.sides != sides || c.startDegrees != startDegrees || c.i != i) continue;
      p.push_back({radius * c.cos, radius * c.sin});
      found = true;
      break;
    }
    if (!found) {
      // A shape beyond the table: the library's own trigonometry, the same only on this platform.
      const double a = (startDegrees + 360.0 * i / sides) * kPi / 180.0;
      p.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
  }
  return p;
}

Polygon Rect(double w, double h) {
  return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
}

glm::dvec2 InwardNormal(const Segment& edge) {
  const glm::dvec2 d = glm::normalize(edge.to - edge.from);
  return {-d.y, d.x};  // counter-clockwise polygons lie left of their edges
}

// How far the polygon reaches inward from the edge's line.
double ReachFrom(const Polygon& host, const Segment& edge) {
  double best = 0.0;
  for (const glm::dvec2& p : host) best = std::max(best, Side(edge, p));
  return best;
}

// How far a flap can reach outward from the edge before leaving the screen's sheet area.
double RoomOutside(const Segment& edge) {
  const glm::dvec2 n = -InwardNormal(edge);
  double room = 1e9;
  for (const glm::dvec2 p : {edge.from, edge.to}) {
    if (n.x > 1e-9) room = std::min(room, (kSheetHalfWidth - p.x) / n.x);
    if (n.x < -1e-9) room = std::min(room, (-kSheetHalfWidth - p.x) / n.x);
    if (n.y > 1e-9) room = std::min(room, (kSheetHalfHeight - p.y) / n.y);
    if (n.y < -1e-9) room = std::min(room, (-kSheetHalfHeight - p.y) / n.y);
  }
  return room;
}

// A region of `host` that touches `edge` along [t0, t1] of it and reaches `depth` inward.
Polygon FlapRegion(const Polygon& host, const Segment& edge, double t0, double t1, double depth,
                   bool triangle, double apexShift) {
  const glm::dvec2 a = edge.from + (edge.to - edge.from) * t0, b = edge.from + (edge.to - edge.from) * t1;
  const glm::dvec2 n = InwardNormal(edge);
  Polygon shape;
  if (triangle) {
    const glm::dvec2 apex = a + (b - a) * apexShift + n * depth;
    shape = {a, b, apex};
  } else {
    shape = {a, b, b + n * depth, a + n * depth};
  }
  return Simplify(ClipConvex(shape, host));
}

struct Builder {
  const LevelRecipe& recipe;
  SeededRandom& random;
  FoldDesign design;
  std::vector<std::vector<int>> usedEdges;  // per part: edge indices that carry a flap

  bool Fits(const Polygon& candidate) const {
    for (const glm::dvec2& p : candidate) {
      if (std::fabs(p.x) > kSheetHalfWidth || std::fabs(p.y) > kSheetHalfHeight) return false;
    }
    for (const DesignPart& part : design.parts) {
      if (OverlapArea(candidate, part.rest) > kTouchArea) return false;
    }
    return true;
  }

  // The region a flap covers when folded (its mirror image across the hinge).
  Polygon Covered(int part) const {
    const DesignPart& p = design.parts[static_cast<size_t>(part)];
    return Transform(p.rest, ReflectionOver(p.hinge));
  }

  // Tries to hang a new flap from `host` over one of its free edges.
  bool AddFlap(int host, double reach, bool half) {
    const DesignPart& hostPart = design.parts[static_cast<size_t>(host)];
    const Polygon& hostPoly = hostPart.rest;
    std::vector<int> edges;
    for (int e = 0; e < static_cast<int>(hostPoly.size()); ++e) {
      const Segment edge{hostPoly[static_cast<size_t>(e)],
                         hostPoly[(static_cast<size_t>(e) + 1) % hostPoly.size()]};
      if (glm::length(edge.to - edge.from) < 0.9) continue;
      // Not the host's own hinge: that edge joins it to what it folds onto.
      if (hostPart.parent >= 0 && std::fabs(Side(hostPart.hinge, edge.from)) < 1e-6 &&
          std::fabs(Side(hostPart.hinge, edge.to)) < 1e-6) {
        continue;
      }
      const auto& used = usedEdges[static_cast<size_t>(host)];
      if (std::count(used.begin(), used.end(), e) >=
          (hostPoly.size() < static_cast<size_t>(recipe.flaps) ? 2 : 1))
        continue;
      edges.push_back(e);
    }
    random.Shuffle(edges);
    for (int e : edges) {
      const Segment edge{hostPoly[static_cast<size_t>(e)],
                         hostPoly[(static_cast<size_t>(e) + 1) % hostPoly.size()]};
      for (int attempt = 0; attempt < 6; ++attempt) {
        Polygon region;
        if (half) {
          region = hostPoly;
        } else {
          const bool full = random.Chance(0.45);
          double t0 = full ? 0.0 : random.Between(0.0, 0.35), t1 = full ? 1.0 : random.Between(0.65, 1.0);
          const auto& used = usedEdges[static_cast<size_t>(host)];
          if (std::count(used.begin(), used.end(), e) > 0) {
            t0 = random.Chance(0.5) ? 0.0 : 0.5;
            t1 = t0 + 0.5;
          }
          const double room = RoomOutside(edge) - 0.03;
          if (room < 0.45) break;
          const double depth = std::min(room, ReachFrom(hostPoly, edge) * reach * random.Between(0.75, 1.1));
          // Drawn one by one: the order in which a call's arguments are evaluated differs between
          // compilers. The apex first, as the shipped levels were made.
          const double apexShift = random.Between(0.3, 0.7);
          const bool triangle = random.Chance(0.5);
          region = FlapRegion(hostPoly, edge, t0, t1, depth, triangle, apexShift);
        }
        if (region.size() < 3 || std::fabs(SignedArea(region)) < 0.3) continue;
        DesignPart flap;
        flap.hinge = edge;
        flap.rest = Simplify(Transform(region, ReflectionOver(edge)));
        if (!Fits(flap.rest)) continue;
        flap.parent = host;
        flap.depth = hostPart.depth + 1;
        flap.id = 'p' + std::to_string(design.parts.size());
        design.parts.push_back(std::move(flap));
        usedEdges[static_cast<size_t>(host)].push_back(e);
        usedEdges.emplace_back();
        return true;
      }
    }
    return false;
  }

  bool AddFlapsAtDepth(int depth, int count, double reach) {
    for (int k = 0; k < count; ++k) {
      std::vector<int> hosts;
      for (size_t i = 0; i < design.parts.size(); ++i) {
        if (design.parts[i].depth == depth - 1) hosts.push_back(static_cast<int>(i));
      }
      random.Shuffle(hosts);
      bool added = false;
      for (int host : hosts) {
        const bool half = depth == 1 && k == 0 && recipe.allowHalf && random.Chance(0.6);
        if (AddFlap(host, reach, half)) {
          added = true;
          break;
        }
      }
      if (!added) return false;
    }
    return true;
  }

  // Does any pair of flaps of the base land on each other?
  bool FlapsOverlap() const {
    for (size_t i = 1; i < design.parts.size(); ++i) {
      for (size_t j = i + 1; j < design.parts.size(); ++j) {
        if (design.parts[i].depth != 1 || design.parts[j].depth != 1) continue;
        if (OverlapArea(Covered(static_cast<int>(i)), Covered(static_cast<int>(j))) > 0.05) return true;
      }
    }
    return false;
  }

  bool TouchesAny() const {
    for (size_t i = 1; i < design.parts.size(); ++i) {
      for (size_t j = i + 1; j < design.parts.size(); ++j) {
        if (OverlapArea(Covered(static_cast<int>(i)), Covered(static_cast<int>(j))) > kTouchArea) return true;
      }
    }
    return false;
  }

  void MakeGroups() {
    // One group per flap: the flap and everything that hangs from it, about the flap's hinge.
    std::vector<int> groupOfPart(design.parts.size(), -1);
    for (size_t i = 1; i < design.parts.size(); ++i) {
      DesignGroup g;
      g.line = design.parts[i].hinge;
      g.parts.push_back(static_cast<int>(i));
      for (size_t j = 1; j < design.parts.size(); ++j) {
        for (int a = design.parts[j].parent; a > 0; a = design.parts[static_cast<size_t>(a)].parent) {
          if (a == static_cast<int>(i)) g.parts.push_back(static_cast<int>(j));
        }
      }
      groupOfPart[i] = static_cast<int>(design.groups.size());
      design.groups.push_back(std::move(g));
    }
    auto link = [&](int before, int after) {
      auto& next = design.groups[static_cast<size_t>(before)].next;
      if (std::find(next.begin(), next.end(), after) != next.end()) return;
      next.push_back(after);
      design.groups[static_cast<size_t>(after)].prev.push_back(before);
    };
    // A flap's own flaps fold onto it first: the lines stay where the paper is at rest.
    for (size_t i = 1; i < design.parts.size(); ++i) {
      const int parent = design.parts[i].parent;
      if (parent > 0) link(groupOfPart[i], groupOfPart[static_cast<size_t>(parent)]);
    }
    // A seeded solution: a random order that keeps to the lists.
    std::vector<int> done(design.groups.size(), 0);
    while (design.solution.size() < design.groups.size()) {
      std::vector<int> ready;
      for (size_t g = 0; g < design.groups.size(); ++g) {
        if (done[g]) continue;
        bool ok = true;
        for (int p : design.groups[g].prev) ok = ok && done[static_cast<size_t>(p)];
        if (ok) ready.push_back(static_cast<int>(g));
      }
      const int pick = ready[random.Below(static_cast<uint32_t>(ready.size()))];
      done[static_cast<size_t>(pick)] = 1;
      design.solution.push_back(pick);
    }
    // Extra links between flaps of the base, in the solution's order: deeper chains to follow.
    std::vector<int> top;
    for (int g : design.solution) {
      if (design.parts[static_cast<size_t>(design.groups[static_cast<size_t>(g)].parts[0])].depth == 1)
        top.push_back(g);
    }
    for (int k = 0; k < recipe.extraLinks && top.size() >= 2; ++k) {
      const size_t i = random.Below(static_cast<uint32_t>(top.size() - 1));
      link(top[i], top[i + 1]);
    }
  }

  // The controller's search order is shuffled, so the list itself gives nothing away.
  void ShuffleGroups() {
    std::vector<int> order(design.groups.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    random.Shuffle(order);
    std::vector<int> newIndex(order.size());
    for (size_t i = 0; i < order.size(); ++i) newIndex[static_cast<size_t>(order[i])] = static_cast<int>(i);
    std::vector<DesignGroup> groups;
    for (int old : order) {
      DesignGroup g = design.groups[static_cast<size_t>(old)];
      for (int& p : g.prev) p = newIndex[static_cast<size_t>(p)];
      for (int& n : g.next) n = newIndex[static_cast<size_t>(n)];
      groups.push_back(std::move(g));
    }
    design.groups = std::move(groups);
    for (int& g : design.solution) g = newIndex[static_cast<size_t>(g)];
    for (size_t i = 0; i < design.groups.size(); ++i) design.groups[i].id = 'g' + std::to_string(i + 1);
  }
};

}  // namespace

Polygon BaseShape(const std::string& name, double size) {
  const double r = size / 2;
  if (name == "square") return Rect(size, size);
  if (name == "rectangle") return Rect(size * 1.12, size * 0.9);
  if (name == "tall-rectangle") return Rect(size * 0.92, size * 1.14);
  if (name == "hexagon") return Regular(6, r * 1.12, 0.0);
  if (name == "tall-hexagon") return Regular(6, r * 1.12, 90.0);
  if (name == "pentagon") return Regular(5, r * 1.16, 90.0);
  if (name == "octagon") return Regular(8, r * 1.06, 22.5);
  if (name == "dodecagon") return Regular(12, r * 1.04, 15.0);
  if (name == "trapezoid")
    return {{-r * 1.12, -r * 0.92}, {r * 1.12, -r * 0.92}, {r * 0.8, r * 0.92}, {-r * 0.8, r * 0.92}};
  // A square under a low roof.
  if (name == "house") return {{-r, -r}, {r, -r}, {r, r * 0.7}, {0.0, r * 1.25}, {-r, r * 0.7}};
  // A square whose lower corners are cut to a point.
  if (name == "shield") return {{-r, r}, {-r, -r * 0.35}, {0.0, -r * 1.2}, {r, -r * 0.35}, {r, r}};
  // A square with two opposite corners cut off.
  if (name == "cut-square")
    return {{-r * 0.55, -r}, {r, -r}, {r, r * 0.55}, {r * 0.55, r}, {-r, r}, {-r, -r * 0.55}};
  return Rect(size, size);
}

std::optional<FoldDesign> BuildSheet(const LevelRecipe& recipe, const std::string& shape,
                                     SeededRandom& random) {
  Builder b{recipe, random, {}, {}};
  b.design.shape = shape;
  const int total = recipe.flaps + recipe.subFlaps + recipe.subSubFlaps;
  // Large enough to hold a picture that fills most of a phone's width; the flaps share what is
  // left of the screen.
  const double size = std::clamp(4.55 - 0.04 * total, 4.05, 4.5) * random.Between(0.95, 1.03);
  DesignPart base;
  base.id = "base";
  base.rest = BaseShape(shape, size);
  b.design.parts.push_back(std::move(base));
  b.usedEdges.emplace_back();
  if (!b.AddFlapsAtDepth(1, recipe.flaps, recipe.reach)) return std::nullopt;
  if (!b.AddFlapsAtDepth(2, recipe.subFlaps, 0.7)) return std::nullopt;
  if (!b.AddFlapsAtDepth(3, recipe.subSubFlaps, 0.7)) return std::nullopt;
  if (recipe.mustOverlap && !b.FlapsOverlap()) return std::nullopt;
  if (recipe.noOverlap && b.TouchesAny()) return std::nullopt;
  b.MakeGroups();
  // The game takes a part's swing sense from the side of the line its box centre lies on; the
  // level reader refuses a centre on (or very near) the line.
  for (const DesignGroup& g : b.design.groups) {
    for (int p : g.parts) {
      const Polygon& rest = b.design.parts[static_cast<size_t>(p)].rest;
      if (std::fabs(Side(g.line, (BoxMin(rest) + BoxMax(rest)) * 0.5)) < 0.02) return std::nullopt;
    }
  }
  b.ShuffleGroups();
  return std::move(b.design);
}

}  // namespace level_tools
