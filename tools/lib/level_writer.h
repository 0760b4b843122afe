// Writes a generated level as a level file (docs/level-format.md). Numbers are rounded to
// 1/10000 of a world unit and keys keep a fixed order, so the same design gives the same bytes.
#pragma once

#include <cstdint>
#include <string>

#include "face_painter.h"
#include "fold_design.h"
#include "paper_style.h"

namespace level_tools {

struct LevelText {
  int number = 1;
  uint64_t seed = 0;
  std::string pictureName;     // the Noto emoji's name
  std::string picturePath;     // content path of the picture
  std::string facesPath;       // content path of the level's face texture
  PicturePlacement placement;
};

std::string WriteLevelJson(const FoldDesign& design, const PaperStyle& style, const FaceAtlas& atlas, const LevelText& text);

}  // namespace level_tools
