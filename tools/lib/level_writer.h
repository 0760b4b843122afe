// Writes a generated level as a level file (docs/level-format.md). Numbers are rounded to
// 1/1000000 of a world unit (texture points to 1/100000; parts that meet when solved must meet
// to well below a pixel) and keys keep a fixed order, so the same design gives the same bytes.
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
  std::string pictureName;  // the Noto emoji's name
  std::string picturePath;  // content path of the picture
  std::string paperPath;    // content path of the paper texture of the level's tint
  PicturePlacement placement;
};

// Version 2: faces map the picture through each part's solved motion and are drawn as pieces.
std::string WriteLevelJson(const FoldDesign& design, const PaperStyle& style, const LevelFaces& faces,
                           const LevelText& text);

}  // namespace level_tools
