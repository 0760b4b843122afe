// Paper for a level: a plain light back, a coloured front with a printed pattern (stripes,
// dots, checks or waves), so the two sides differ by pattern as well as by colour. A level's
// style is picked to stand apart from its picture's own colours and from the level before.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "seeded_random.h"

namespace level_tools {

enum class PaperPattern { kStripes, kDots, kChecks, kWaves };
inline constexpr int kPaperPatternCount = 4;

struct PaperStyle {
  int index = 0;                 // into the palette
  glm::u8vec3 back{255};
  glm::u8vec3 front{255};
  glm::u8vec3 frontPrint{255};   // the pattern's ink on the front
  PaperPattern pattern = PaperPattern::kStripes;
};

const char* PatternName(PaperPattern pattern);
std::string HexColor(glm::u8vec3 color);

// `pictureMean` is the picture's average colour where it is opaque.
PaperStyle ChooseStyle(glm::dvec3 pictureMean, int previousIndex, PaperPattern previousPattern, SeededRandom& random);

// The front's colour at a point of the paper as it lies at rest (world units).
glm::u8vec3 FrontAt(const PaperStyle& style, glm::dvec2 p);

}  // namespace level_tools
