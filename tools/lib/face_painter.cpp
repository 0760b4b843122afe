#include "face_painter.h"

#include <algorithm>
#include <cmath>

#include "fold_analysis.h"

namespace level_tools {
namespace {

bool SquareInside(const Polygon& base, glm::dvec2 c, double h) {
  for (const glm::dvec2 corner : {c + glm::dvec2(-h, -h), c + glm::dvec2(h, -h), c + glm::dvec2(h, h), c + glm::dvec2(-h, h)}) {
    if (!Contains(base, corner)) return false;
  }
  return true;
}

glm::u8vec3 Over(glm::dvec4 top, glm::u8vec3 under) {
  const glm::dvec3 u = glm::dvec3(under) / 255.0;
  const glm::dvec3 c = glm::dvec3(top) * top.a + u * (1.0 - top.a);
  return glm::u8vec3(glm::clamp(glm::round(c * 255.0), 0.0, 255.0));
}

}  // namespace

glm::dvec4 FaceAtlas::SolvedUv() const {
  const double w = hi.x - lo.x;
  return {lo.x, lo.y, lo.x + (hasPrintedHalf ? 2 * w : w), hi.y};
}

glm::dvec4 FaceAtlas::PrintedUv() const {
  const double w = hi.x - lo.x;
  return {lo.x - w, lo.y, lo.x + w, hi.y};
}

PicturePlacement PlacePicture(const Polygon& base) {
  const glm::dvec2 lo = BoxMin(base), hi = BoxMax(base);
  PicturePlacement best{(lo + hi) * 0.5, 0.0};
  constexpr int kSteps = 24;
  for (int j = 1; j < kSteps; ++j) {
    for (int i = 1; i < kSteps; ++i) {
      const glm::dvec2 c = lo + (hi - lo) * glm::dvec2(i / double(kSteps), j / double(kSteps));
      if (!Contains(base, c)) continue;
      double a = 0.0, b = std::max(hi.x - lo.x, hi.y - lo.y);
      for (int k = 0; k < 30; ++k) {
        const double m = (a + b) / 2;
        (SquareInside(base, c, m) ? a : b) = m;
      }
      // Prefer the middle when squares tie: the picture sits centred.
      const double score = a - 1e-3 * glm::length(c - (lo + hi) * 0.5);
      if (score > best.side) best = {c, score};
    }
  }
  PicturePlacement out{best.center, std::max(0.2, best.side * 2.0 * 1.12)};
  return out;
}

std::vector<PartFaces> AssignFaces(const FoldDesign& design) {
  const std::vector<Motion> motions = MotionsAfter(design, design.solution);
  std::vector<PartFaces> faces(design.parts.size());
  for (size_t p = 0; p < design.parts.size(); ++p) {
    if (motions[p].IsMirror()) {
      faces[p] = {FaceKind::kPlainBack, FaceKind::kSolved};
    } else {
      const bool turns = design.parts[p].parent >= 0;  // folded twice: its front shows on the way
      faces[p] = {FaceKind::kSolved, turns ? FaceKind::kPrintedFront : FaceKind::kPlainFront};
    }
  }
  return faces;
}

FaceAtlas PaintFaces(const FoldDesign& design, const PaperStyle& style, const RgbaImage& picture,
                     const PicturePlacement& placement, double pixelsPerUnit) {
  FaceAtlas atlas;
  glm::dvec2 lo = BoxMin(design.parts[0].rest), hi = BoxMax(design.parts[0].rest);
  for (const DesignPart& part : design.parts) {
    lo = glm::min(lo, BoxMin(part.rest));
    hi = glm::max(hi, BoxMax(part.rest));
  }
  const double margin = 0.04;
  atlas.lo = lo - glm::dvec2(margin);
  atlas.hi = hi + glm::dvec2(margin);
  const std::vector<PartFaces> faces = AssignFaces(design);
  for (const PartFaces& f : faces) atlas.hasPrintedHalf = atlas.hasPrintedHalf || f.front == FaceKind::kPrintedFront;
  const int halfWidth = static_cast<int>(std::ceil((atlas.hi.x - atlas.lo.x) * pixelsPerUnit));
  const int height = static_cast<int>(std::ceil((atlas.hi.y - atlas.lo.y) * pixelsPerUnit));
  // The rectangle is widened to whole pixels so texels stay square.
  atlas.hi = atlas.lo + glm::dvec2(halfWidth, height) / pixelsPerUnit;
  const int width = halfWidth * (atlas.hasPrintedHalf ? 2 : 1);
  atlas.image.width = width;
  atlas.image.height = height;
  atlas.image.rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);

  const std::vector<Motion> motions = MotionsAfter(design, design.solution);
  const std::vector<int32_t> orders = SolvedOrders(design);
  std::vector<Polygon> folded;
  for (size_t p = 0; p < design.parts.size(); ++p) folded.push_back(Transform(design.parts[p].rest, motions[p]));
  const double bleed = 2.5 / pixelsPerUnit;  // paint a little past each edge for filtering

  auto put = [&](int x, int y, glm::u8vec3 c) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    atlas.image.rgb[i] = c.r;
    atlas.image.rgb[i + 1] = c.g;
    atlas.image.rgb[i + 2] = c.b;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < halfWidth; ++x) {
      const glm::dvec2 p{atlas.lo.x + (x + 0.5) / pixelsPerUnit, atlas.hi.y - (y + 0.5) / pixelsPerUnit};
      int part = -1;
      for (size_t k = 0; k < design.parts.size() && part < 0; ++k) {
        if (Contains(design.parts[k].rest, p)) part = static_cast<int>(k);
      }
      for (size_t k = 0; k < design.parts.size() && part < 0; ++k) {
        if (Contains(design.parts[k].rest, p, -bleed)) part = static_cast<int>(k);
      }
      if (atlas.hasPrintedHalf) put(x + halfWidth, y, FrontAt(style, p));
      if (part < 0) {
        put(x, y, style.back);
        continue;
      }
      const bool showsFront = faces[static_cast<size_t>(part)].front == FaceKind::kSolved;
      const glm::u8vec3 paper = showsFront ? FrontAt(style, p) : style.back;
      const glm::dvec2 q = motions[static_cast<size_t>(part)].Apply(p);
      bool top = true;
      for (size_t k = 0; k < design.parts.size() && top; ++k) {
        if (orders[k] > orders[static_cast<size_t>(part)] && Contains(folded[k], q)) top = false;
      }
      if (!top) {
        put(x, y, paper);
        continue;
      }
      const double u = (q.x - (placement.center.x - placement.side / 2)) / placement.side;
      const double v = ((placement.center.y + placement.side / 2) - q.y) / placement.side;
      const glm::dvec4 ink = (u < 0 || u > 1 || v < 0 || v > 1) ? glm::dvec4(0.0) : picture.Sample(u, v);
      put(x, y, Over(ink, paper));
    }
  }
  return atlas;
}

}  // namespace level_tools
