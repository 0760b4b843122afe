/*
 * Keeps the palette of paper tints, picks one for a level and paints its hatched texture.
 * ChooseStyle ranks the palette by colour distance and hands an index to PaperStyleAt, which
 * derives the hatch colour; the painter then needs nothing but that style.
 */
#include "paper_style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "picture_texture.h"

namespace level_tools {
namespace {

struct Tint {
  const char* name;
  glm::u8vec3 tint;
};

// Light, quiet tints: the dark edge reads on all of them and they all read on the themes.
const Tint kPalette[] = {
    {"coral", {0xf6, 0xd9, 0xcf}},  {"mint", {0xd3, 0xee, 0xe3}}, {"sky", {0xd6, 0xe4, 0xf7}},
    {"lilac", {0xe4, 0xdb, 0xf4}},  {"leaf", {0xdf, 0xee, 0xd0}}, {"apricot", {0xf8, 0xe2, 0xc8}},
    {"lagoon", {0xcf, 0xec, 0xf0}}, {"rose", {0xf5, 0xd8, 0xe6}}, {"straw", {0xf2, 0xea, 0xc4}},
    {"slate", {0xdc, 0xe2, 0xea}},
};
constexpr int kPaletteSize = static_cast<int>(sizeof(kPalette) / sizeof(kPalette[0]));

// Plain RGB distance on the 0..255 scale, so the picture's mean must use that scale too.
double Distance(glm::dvec3 a, glm::u8vec3 b) {
  const glm::dvec3 d = a - glm::dvec3(b);
  return std::sqrt(glm::dot(d, d));
}

}  // namespace

int PaperStyleCount() {
  return kPaletteSize;
}

PaperStyle PaperStyleAt(int index) {
  // Indices past the end wrap, so 12 gives entry 2 of the ten. The index must not be negative, as
  // % keeps the sign.
  const Tint& t = kPalette[index % kPaletteSize];
  PaperStyle style;
  style.index = index % kPaletteSize;
  style.name = t.name;
  style.tint = t.tint;
  // The conversion truncates: coral's red 246 * 0.93 = 228.78 is stored as 228.
  style.hatch = glm::u8vec3(glm::dvec3(t.tint) * 0.93);
  return style;
}

std::string HexColor(glm::u8vec3 c) {
  // Seven characters and the terminator fill the buffer exactly.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

PaperStyle ChooseStyle(glm::dvec3 pictureMean, int previousIndex, SeededRandom& random) {
  // The three tints farthest from the picture's colours, then a seeded pick among them.
  std::vector<std::pair<double, int>> ranked;
  for (int i = 0; i < kPaletteSize; ++i) {
    // A previous index outside the palette, such as -1, rules nothing out.
    if (i == previousIndex) continue;
    // The negated distance makes an ascending sort put the farthest tint first; equal distances
    // fall back to the lower index, which keeps the ranking repeatable.
    ranked.push_back({-Distance(pictureMean, kPalette[i].tint), i});
  }
  std::sort(ranked.begin(), ranked.end());
  return PaperStyleAt(ranked[random.Below(3)].second);
}

RgbImage PaintPaperTexture(const PaperStyle& style) {
  RgbImage image;
  image.width = kPaperTextureWidth;
  image.height = kPaperTextureHeight;
  image.rgb.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
  constexpr double kPeriod = 0.15, kLine = 0.035;  // world units: a fine diagonal hatch
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Samples at the texel's centre. World y falls as rows go down, so row 0 lies just below the
      // rectangle's top edge.
      const double wx = kPaperRect.x + (x + 0.5) / kPaperTexelsPerUnit,
                   wy = kPaperRect.w - (y + 0.5) / kPaperTexelsPerUnit;
      // Dividing by sqrt(2) turns wx + wy into distance across the stripes, so t counts periods;
      // the first 0.035 / 0.15, about 23%, of each is hatch.
      const double t = (wx + wy) / (kPeriod * std::sqrt(2.0));
      const double f = t - std::floor(t);
      glm::u8vec3 c = f < kLine / kPeriod ? style.hatch : style.tint;
      if (x >= 2 && x < 12 && y >= 2 && y < 12) c = kEdgeColor;
      const size_t i =
          (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
      image.rgb[i] = c.r;
      image.rgb[i + 1] = c.g;
      image.rgb[i + 2] = c.b;
    }
  }
  return image;
}

}  // namespace level_tools
