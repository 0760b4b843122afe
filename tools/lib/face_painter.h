// The faces of a generated level, composed from one picture texture. Every face that shows part
// of the finished picture maps the level's picture texture through the part's solved motion
// (where the solution puts each of its points), so wherever two faces meet in the solved sheet
// they sample the same texels at the same place: no seam, whatever the filtering. A face shows
// the picture only where its part is the top layer when solved (grown by a hair under the parts
// above it, so no pixel between two parts falls through to plain paper), plain printed paper
// elsewhere, and the paper's edge (a dark line inside a light rim, so it reads on light and
// dark backgrounds) along the edges that are the solved sheet's outline. The
// other faces are plain: the unprinted side in the level's quiet paper (tint and hatch) with
// its edge all round, the printed side plain printed paper with its edge all round. The
// level's "Image" is the solved outline through the same texture and the same edge, so it
// shows exactly what the solved paper shows.
#pragma once

#include <string>
#include <vector>

#include "fold_design.h"
#include "paper_style.h"

namespace level_tools {

// Where the picture's box lies in the solved sheet (world units).
struct PicturePlacement {
  glm::dvec2 center{0.0};
  double side = 1.0;
  // The world rectangle the whole picture texture covers (min x, min y, max x, max y).
  glm::dvec4 TextureRect() const;
};

inline constexpr double kEdgeWidth = 0.026;     // the paper's edge band reaches this far in (~5 px)
inline constexpr double kEdgeRim = 0.008;       // the light rim of paper outside the dark line (~1.5 px)
inline constexpr double kPrintOverlap = 0.012;  // how far a printed piece reaches under the parts above
inline constexpr double kHiddenInset = 0.002;   // a hidden part's face inside its outline (~0.4 px)

struct PieceLayout {
  Polygon polygon;     // at rest, world units, counter-clockwise
  bool fixed = false;  // drawn with the one texture point `at`
  glm::dvec2 at{0.0};
};

enum class FaceTexture { kColor, kPicture, kPaper };

struct FaceLayout {
  FaceTexture texture = FaceTexture::kColor;
  glm::dvec4 uv{0.0};
  Motion map;  // rest -> solved, for the picture
  std::vector<PieceLayout> pieces;
  bool printed = false;  // carries part of the picture
};

struct PartFaceLayouts {
  FaceLayout back, front;
};

struct LevelFaces {
  std::vector<PartFaceLayouts> parts;
  FaceLayout image;  // pieces in world units around nothing: the "Image" at its place
};

// The solved sheet's outline: the base, on which every flap folds.
LevelFaces ComposeFaces(const FoldDesign& design, const PicturePlacement& placement);

// Convex `subject` minus convex `hole`, as convex pieces.
std::vector<Polygon> Subtract(const Polygon& subject, const Polygon& hole);
// Convex polygon shrunk by `by` on every side (empty when nothing is left).
Polygon Inset(const Polygon& convex, double by);

}  // namespace level_tools
