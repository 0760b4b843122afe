// The printed faces of a generated level, painted into one texture per level. At rest the
// parts tile the sheet without overlapping, so one texture over the sheet's rectangle can hold,
// for every part, the face it shows when the level is solved: at each point p of a part, the
// picture as seen where the solution puts p (its mirror image when the part ends turned over),
// but only where that part is the top layer; plain paper elsewhere. A part that ends showing its
// back carries it on its back face; one that ends turned over, on its front. When some part's
// front is never part of the solved picture (a flap folded twice), a second half of the texture
// holds the plain printed front for it.
#pragma once

#include "fold_design.h"
#include "indexed_png.h"
#include "paper_style.h"
#include "rgba_image.h"

namespace level_tools {

// The square the picture fills in the solved shape: a large square inside the base, grown a
// little because the pictures have transparent margins.
struct PicturePlacement {
  glm::dvec2 center{0.0};
  double side = 1.0;
};
PicturePlacement PlacePicture(const Polygon& base);

enum class FaceKind { kPlainBack, kPlainFront, kSolved, kPrintedFront };

struct FaceAtlas {
  RgbImage image;
  glm::dvec2 lo{0.0}, hi{0.0};   // the sheet's rectangle the solved half covers
  bool hasPrintedHalf = false;   // a second half, to the right, with the plain printed front
  // The world rectangle a face's uv names so that its half lands on the sheet.
  glm::dvec4 SolvedUv() const;
  glm::dvec4 PrintedUv() const;
};

struct PartFaces {
  FaceKind back = FaceKind::kPlainBack;
  FaceKind front = FaceKind::kPlainFront;
};
// Which face of each part carries the solved picture.
std::vector<PartFaces> AssignFaces(const FoldDesign& design);

FaceAtlas PaintFaces(const FoldDesign& design, const PaperStyle& style, const RgbaImage& picture,
                     const PicturePlacement& placement, double pixelsPerUnit);

}  // namespace level_tools
