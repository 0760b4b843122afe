// The paper of a level: one quiet tint for the unprinted side, with a fine hatch of the same
// hue a shade darker, so the two sides differ by pattern as well as by colour (the printed side
// is plain printed paper) and the pattern never meets the picture. A level's tint is picked to
// stand apart from its picture's colours and from the level before. The tints share textures:
// content/levels/paper/<name>.png, covering kPaperRect, with the paper's edge colour in a swatch
// in the top-left corner (texels 2..12), outside every sheet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>

#include "indexed_png.h"
#include "seeded_random.h"

namespace level_tools {

inline constexpr glm::dvec4 kPaperRect{-3.0, -4.0, 3.0, 4.0};
inline constexpr int kPaperTexelsPerUnit = 96;
inline constexpr int kPaperTextureWidth = 6 * kPaperTexelsPerUnit;
inline constexpr int kPaperTextureHeight = 8 * kPaperTexelsPerUnit;

struct PaperStyle {
  int index = 0;     // into the palette
  std::string name;  // the texture's file stem
  glm::u8vec3 tint{255};
  glm::u8vec3 hatch{255};
};

int PaperStyleCount();
PaperStyle PaperStyleAt(int index);
std::string HexColor(glm::u8vec3 color);

// `pictureMean` is the picture's average colour where it differs from the paper.
PaperStyle ChooseStyle(glm::dvec3 pictureMean, int previousIndex, SeededRandom& random);

RgbImage PaintPaperTexture(const PaperStyle& style);

}  // namespace level_tools
