#include "face_painter.h"

#include <algorithm>
#include <cmath>

#include "fold_analysis.h"
#include "picture_texture.h"

namespace level_tools {
namespace {

constexpr double kTinyArea = 1e-6;

Segment Shifted(glm::dvec2 a, glm::dvec2 b, double by) {
  const glm::dvec2 d = glm::normalize(b - a);
  const glm::dvec2 left{-d.y, d.x};
  return {a + left * by, b + left * by};
}

// The paper's edge along edge i of convex `poly`: a dark line set a hair inside the edge, so the
// paper's own light rim outside it stands out on a dark background and the line on a light one.
// The line keeps inside the rim of every edge in `rimmed` too, so at a corner of the outline one
// line does not cross the other's rim; along an edge that is not outline it runs to the end.
Polygon Band(const Polygon& poly, size_t i, double width, const std::vector<bool>& rimmed) {
  const glm::dvec2 a = poly[i], b = poly[(i + 1) % poly.size()];
  const Segment inner = Shifted(a, b, width);
  Polygon band = ClipToSide(poly, {inner.to, inner.from});
  for (size_t j = 0; j < poly.size() && band.size() >= 3; ++j) {
    if (j == i || rimmed[j]) band = ClipToSide(band, Shifted(poly[j], poly[(j + 1) % poly.size()], kEdgeRim));
  }
  if (band.size() < 3 || std::fabs(SignedArea(band)) < kTinyArea) return {};
  return Simplify(band);
}

PieceLayout Fixed(Polygon polygon, glm::dvec2 at) {
  return {std::move(polygon), true, at};
}

glm::dvec2 PaperEdgeAt() {
  return {7.0 / kPaperTextureWidth, 7.0 / kPaperTextureHeight};
}

}  // namespace

glm::dvec4 PicturePlacement::TextureRect() const {
  const double h = side * kPictureSpan / 2;
  return {center.x - h, center.y - h, center.x + h, center.y + h};
}

std::vector<Polygon> Subtract(const Polygon& subject, const Polygon& hole) {
  std::vector<Polygon> out;
  Polygon rest = subject;
  for (size_t i = 0; i < hole.size() && rest.size() >= 3; ++i) {
    const glm::dvec2 a = hole[i], b = hole[(i + 1) % hole.size()];
    Polygon outside = Simplify(ClipToSide(rest, {b, a}));
    if (outside.size() >= 3 && std::fabs(SignedArea(outside)) > kTinyArea) out.push_back(std::move(outside));
    rest = ClipToSide(rest, {a, b});
  }
  return out;
}

Polygon Inset(const Polygon& convex, double by) {
  Polygon out = convex;
  for (size_t i = 0; i < convex.size() && out.size() >= 3; ++i) {
    out = ClipToSide(out, Shifted(convex[i], convex[(i + 1) % convex.size()], by));
  }
  if (out.size() < 3 || std::fabs(SignedArea(out)) < kTinyArea) return {};
  return Simplify(out);
}

LevelFaces ComposeFaces(const FoldDesign& design, const PicturePlacement& placement) {
  LevelFaces faces;
  const glm::dvec4 pictureUv = placement.TextureRect();
  const std::vector<Motion> motions = MotionsAfter(design, design.solution);
  const std::vector<int32_t> orders = SolvedOrders(design);
  std::vector<Polygon> folded;
  for (size_t p = 0; p < design.parts.size(); ++p)
    folded.push_back(Transform(design.parts[p].rest, motions[p]));

  auto plainPrinted = [&](const Polygon& rest) {
    FaceLayout f;
    f.texture = FaceTexture::kPicture;
    f.uv = pictureUv;
    f.pieces.push_back(Fixed(rest, kPaperAt));
    const std::vector<bool> all(rest.size(), true);
    for (size_t i = 0; i < rest.size(); ++i) {
      if (Polygon band = Band(rest, i, kEdgeWidth, all); !band.empty())
        f.pieces.push_back(Fixed(std::move(band), kEdgeAt));
    }
    return f;
  };
  auto plainBack = [&](const Polygon& rest) {
    FaceLayout f;
    f.texture = FaceTexture::kPaper;
    f.uv = kPaperRect;
    f.pieces.push_back({rest, false, {}});
    const std::vector<bool> all(rest.size(), true);
    for (size_t i = 0; i < rest.size(); ++i) {
      if (Polygon band = Band(rest, i, kEdgeWidth, all); !band.empty())
        f.pieces.push_back(Fixed(std::move(band), PaperEdgeAt()));
    }
    return f;
  };

  for (size_t p = 0; p < design.parts.size(); ++p) {
    const Polygon& rest = design.parts[p].rest;
    const Motion& m = motions[p];
    const Motion back = m.Inverse();
    // Where this part lies under another when solved, less a hair along the other's edges: the
    // face shows plain paper there and the picture everywhere else. The picture is one piece
    // over the whole part, so no pixel inside it can fall between two pieces.
    std::vector<Polygon> covered, exact{folded[p]};
    for (size_t k = 0; k < design.parts.size(); ++k) {
      if (k == p || orders[k] <= orders[p] || OverlapArea(folded[k], folded[p]) < kTinyArea) continue;
      if (Polygon under = ClipConvex(folded[p], Inset(folded[k], kPrintOverlap)); under.size() >= 3) {
        covered.push_back(Simplify(under));
      }
      std::vector<Polygon> next;
      for (const Polygon& piece : exact) {
        for (Polygon& left : Subtract(piece, folded[k])) next.push_back(std::move(left));
      }
      exact = std::move(next);
    }
    // A part that lies wholly under others shows nothing of the picture.
    double exactArea = 0.0;
    for (const Polygon& piece : exact) exactArea += std::fabs(SignedArea(piece));
    FaceLayout solved;
    solved.texture = FaceTexture::kPicture;
    solved.uv = pictureUv;
    solved.map = m;
    solved.printed = exactArea >= 1e-3;
    solved.pieces.push_back({rest, false, {}});
    for (const Polygon& piece : covered) solved.pieces.push_back(Fixed(Transform(piece, back), kPaperAt));
    // The edge only where this edge is the solved sheet's outline: every flap folds inside the
    // base, so the outline is the base's, an edge on one of its edges' lines.
    const Polygon& now = folded[p];
    const Polygon& outline = design.parts[0].rest;
    std::vector<bool> onOutline(now.size(), false);
    for (size_t i = 0; i < now.size(); ++i) {
      const glm::dvec2 a = now[i], b = now[(i + 1) % now.size()];
      for (size_t e = 0; e < outline.size() && !onOutline[i]; ++e) {
        const Segment edge{outline[e], outline[(e + 1) % outline.size()]};
        onOutline[i] = std::fabs(Side(edge, a)) < 1e-6 && std::fabs(Side(edge, b)) < 1e-6;
      }
    }
    for (size_t i = 0; i < now.size(); ++i) {
      if (!onOutline[i]) continue;
      if (Polygon band = Band(now, i, kEdgeWidth, onOutline); !band.empty())
        solved.pieces.push_back(Fixed(Transform(band, back), kEdgeAt));
    }
    PartFaceLayouts layouts;
    const bool solvedOnFront = m.IsMirror();
    // A part hidden under others when solved meets their edges only to the file's rounding: its
    // face is drawn a hair (under half a pixel) inside its outline, so no pixel of it can show
    // past the part above.
    const Polygon hidden = Inset(rest, kHiddenInset);
    const Polygon& plain = solved.printed || hidden.empty() ? rest : hidden;
    if (solvedOnFront) {
      layouts.front = solved.printed ? solved : plainPrinted(plain);
      layouts.back = plainBack(rest);
    } else {
      layouts.back = solved.printed ? solved : plainBack(plain);
      // The base never turns: its printed side is never seen.
      if (design.parts[p].parent >= 0) layouts.front = plainPrinted(rest);
    }
    faces.parts.push_back(std::move(layouts));
  }

  FaceLayout& image = faces.image;
  image.texture = FaceTexture::kPicture;
  image.uv = pictureUv;
  const Polygon& outline = design.parts[0].rest;
  image.pieces.push_back({outline, false, {}});
  const std::vector<bool> all(outline.size(), true);
  for (size_t i = 0; i < outline.size(); ++i) {
    if (Polygon band = Band(outline, i, kEdgeWidth, all); !band.empty())
      image.pieces.push_back(Fixed(std::move(band), kEdgeAt));
  }
  return faces;
}

}  // namespace level_tools
