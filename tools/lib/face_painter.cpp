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

// The part of convex `poly` within `width` of its edge i.
Polygon Band(const Polygon& poly, size_t i, double width) {
  const glm::dvec2 a = poly[i], b = poly[(i + 1) % poly.size()];
  const Segment inner = Shifted(a, b, width);
  Polygon band = ClipToSide(poly, {inner.to, inner.from});
  if (band.size() < 3 || std::fabs(SignedArea(band)) < kTinyArea) return {};
  return band;
}

bool InsideAny(const std::vector<Polygon>& polys, glm::dvec2 p) {
  for (const Polygon& q : polys) {
    if (Contains(q, p)) return true;
  }
  return false;
}

PieceSpec Fixed(Polygon polygon, glm::dvec2 at) { return {std::move(polygon), true, at}; }

glm::dvec2 PaperEdgeAt() { return {7.0 / kPaperTextureWidth, 7.0 / kPaperTextureHeight}; }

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
  for (size_t p = 0; p < design.parts.size(); ++p) folded.push_back(Transform(design.parts[p].rest, motions[p]));

  auto plainPrinted = [&](const Polygon& rest) {
    FaceSpec f;
    f.texture = FaceTexture::kPicture;
    f.uv = pictureUv;
    f.pieces.push_back(Fixed(rest, kPaperAt));
    for (size_t i = 0; i < rest.size(); ++i) {
      if (Polygon band = Band(rest, i, kEdgeWidth); !band.empty()) f.pieces.push_back(Fixed(std::move(band), kEdgeAt));
    }
    return f;
  };
  auto plainBack = [&](const Polygon& rest) {
    FaceSpec f;
    f.texture = FaceTexture::kPaper;
    f.uv = kPaperRect;
    f.pieces.push_back({rest, false, {}});
    for (size_t i = 0; i < rest.size(); ++i) {
      if (Polygon band = Band(rest, i, kEdgeWidth); !band.empty()) f.pieces.push_back(Fixed(std::move(band), PaperEdgeAt()));
    }
    return f;
  };

  for (size_t p = 0; p < design.parts.size(); ++p) {
    const Polygon& rest = design.parts[p].rest;
    const Motion& m = motions[p];
    const Motion back = m.Inverse();
    // Where this part is the top layer when solved, grown a hair under the parts above.
    std::vector<Polygon> top{folded[p]}, exact{folded[p]};
    for (size_t k = 0; k < design.parts.size(); ++k) {
      if (k == p || orders[k] <= orders[p] || OverlapArea(folded[k], folded[p]) < kTinyArea) continue;
      for (const auto& [pieces, hole] : {std::pair{&top, Inset(folded[k], kPrintOverlap)}, std::pair{&exact, folded[k]}}) {
        if (hole.empty()) continue;
        std::vector<Polygon> next;
        for (const Polygon& piece : *pieces) {
          for (Polygon& left : Subtract(piece, hole)) next.push_back(std::move(left));
        }
        *pieces = std::move(next);
      }
    }
    // A part that lies wholly under others shows nothing of the picture: only the hair it
    // would reach under its neighbours is left, which no one sees.
    double exactArea = 0.0;
    for (const Polygon& piece : exact) exactArea += std::fabs(SignedArea(piece));
    if (exactArea < 1e-3) top.clear();
    FaceSpec solved;
    solved.texture = FaceTexture::kPicture;
    solved.uv = pictureUv;
    solved.map = m;
    solved.printed = !top.empty();
    solved.pieces.push_back(Fixed(rest, kPaperAt));
    for (const Polygon& piece : top) solved.pieces.push_back({Transform(piece, back), false, {}});
    // The edge only where this edge is the solved sheet's outline.
    const Polygon& now = folded[p];
    for (size_t i = 0; i < now.size(); ++i) {
      const glm::dvec2 a = now[i], b = now[(i + 1) % now.size()];
      const glm::dvec2 d = glm::normalize(b - a);
      const glm::dvec2 outward{d.y, -d.x};
      const glm::dvec2 probe = (a + b) * 0.5 + outward * 0.004;
      if (InsideAny(folded, probe)) continue;
      if (Polygon band = Band(now, i, kEdgeWidth); !band.empty()) solved.pieces.push_back(Fixed(Transform(band, back), kEdgeAt));
    }
    PartFaceSpecs specs;
    const bool solvedOnFront = m.IsMirror();
    if (solvedOnFront) {
      specs.front = solved.printed ? solved : plainPrinted(rest);
      specs.back = plainBack(rest);
    } else {
      specs.back = solved.printed ? solved : plainBack(rest);
      // The base never turns: its printed side is never seen.
      if (design.parts[p].parent >= 0) specs.front = plainPrinted(rest);
    }
    faces.parts.push_back(std::move(specs));
  }

  FaceSpec& image = faces.image;
  image.texture = FaceTexture::kPicture;
  image.uv = pictureUv;
  const Polygon& outline = design.parts[0].rest;
  image.pieces.push_back({outline, false, {}});
  for (size_t i = 0; i < outline.size(); ++i) {
    if (Polygon band = Band(outline, i, kEdgeWidth); !band.empty()) image.pieces.push_back(Fixed(std::move(band), kEdgeAt));
  }
  return faces;
}

}  // namespace level_tools
