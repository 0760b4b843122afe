#include "paper_style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace level_tools {
namespace {

struct Pair {
  glm::u8vec3 back, front;
};

// Light backs, mid-tone fronts: the picture's dark outlines read on both.
const Pair kPalette[] = {
    {{0xf6, 0xf0, 0xe4}, {0xef, 0x8e, 0x7f}},  // cream / coral
    {{0xf0, 0xf5, 0xf3}, {0x63, 0xb8, 0xa8}},  // mint / teal
    {{0xee, 0xf2, 0xf9}, {0x79, 0x9c, 0xe0}},  // cloud / cornflower
    {{0xf4, 0xf0, 0xf8}, {0xae, 0x93, 0xdb}},  // lilac / lavender
    {{0xf2, 0xf6, 0xea}, {0x92, 0xc6, 0x7e}},  // pale / leaf
    {{0xfb, 0xf2, 0xe6}, {0xf2, 0xaa, 0x60}},  // linen / apricot
    {{0xef, 0xf7, 0xf8}, {0x58, 0xbc, 0xcf}},  // ice / lagoon
    {{0xf8, 0xef, 0xf3}, {0xe9, 0x8f, 0xb8}},  // blush / rose
    {{0xf6, 0xf3, 0xe6}, {0xd8, 0xb8, 0x52}},  // straw / mustard
    {{0xef, 0xf1, 0xf4}, {0x90, 0xa2, 0xb8}},  // mist / slate
};
constexpr int kPaletteSize = static_cast<int>(sizeof(kPalette) / sizeof(kPalette[0]));

glm::u8vec3 Darker(glm::u8vec3 c, double f) {
  return {static_cast<uint8_t>(c.r * f), static_cast<uint8_t>(c.g * f), static_cast<uint8_t>(c.b * f)};
}

double Distance(glm::dvec3 a, glm::u8vec3 b) {
  const glm::dvec3 d = a - glm::dvec3(b);
  return std::sqrt(glm::dot(d, d));
}

}  // namespace

const char* PatternName(PaperPattern pattern) {
  switch (pattern) {
    case PaperPattern::kStripes: return "stripes";
    case PaperPattern::kDots: return "dots";
    case PaperPattern::kChecks: return "checks";
    case PaperPattern::kWaves: return "waves";
  }
  return "stripes";
}

std::string HexColor(glm::u8vec3 c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

PaperStyle ChooseStyle(glm::dvec3 pictureMean, int previousIndex, PaperPattern previousPattern, SeededRandom& random) {
  // The three fronts farthest from the picture's colours, then a seeded pick among them.
  std::vector<std::pair<double, int>> ranked;
  for (int i = 0; i < kPaletteSize; ++i) {
    if (i == previousIndex) continue;
    ranked.push_back({-Distance(pictureMean, kPalette[i].front), i});
  }
  std::sort(ranked.begin(), ranked.end());
  const int pick = ranked[random.Below(3)].second;
  PaperStyle style;
  style.index = pick;
  style.back = kPalette[pick].back;
  style.front = kPalette[pick].front;
  style.frontPrint = Darker(style.front, 0.84);
  int pattern = static_cast<int>(random.Below(kPaperPatternCount - 1));
  if (pattern >= static_cast<int>(previousPattern)) ++pattern;
  style.pattern = static_cast<PaperPattern>(pattern);
  return style;
}

glm::u8vec3 FrontAt(const PaperStyle& style, glm::dvec2 p) {
  constexpr double kPeriod = 0.22;  // world units
  bool ink = false;
  switch (style.pattern) {
    case PaperPattern::kStripes: {
      const double t = (p.x + p.y) / kPeriod;
      ink = t - std::floor(t) < 0.4;
      break;
    }
    case PaperPattern::kDots: {
      const glm::dvec2 cell = p / kPeriod - glm::floor(p / kPeriod) - glm::dvec2(0.5);
      ink = glm::dot(cell, cell) < 0.28 * 0.28;
      break;
    }
    case PaperPattern::kChecks: {
      const long cx = static_cast<long>(std::floor(p.x / kPeriod)), cy = static_cast<long>(std::floor(p.y / kPeriod));
      ink = ((cx + cy) & 1) == 0;
      break;
    }
    case PaperPattern::kWaves: {
      const double t = (p.y + 0.06 * std::sin(p.x * 6.283185307 / kPeriod)) / kPeriod;
      ink = t - std::floor(t) < 0.35;
      break;
    }
  }
  return ink ? style.frontPrint : style.front;
}

}  // namespace level_tools
