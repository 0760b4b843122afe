/*
 * Draws a level on the CPU: Draw takes a winning order from the solver, replays the wanted folds
 * and paints the parts back to front. Two records advance together in the replay: PuzzleState
 * holds sorting orders and group status, and one Motion per part holds where its paper lies.
 * Painting goes to a finer sample buffer seeded from the canvas, crease lines go on top, and
 * averaging brings it back to pixels. Textures and load errors persist between calls. The raster
 * keeps a reference to the level, so the level must outlive it.
 */
#include "level_raster.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/polygon_contains.h"
#include "fold/fold_rules.h"
#include "level_model.h"
#include "level_solver.h"
#include "picture_texture.h"
#include "polygon_math.h"

namespace level_tools {
namespace {

constexpr int kSuper = 2;  // samples per pixel along each axis

// Takes the nearest point on each edge, the closing one included, with t clamped to stay between
// the ends. For the edge (0,0) to (2,0) and q = (3,1), t is 6 / 4 = 1.5, clamped to 1, so the
// distance runs to (2,0) and is about 1.41. The 1e-12 floor avoids dividing by zero on an edge of
// no length.
double DistanceToEdges(const Polygon& poly, glm::dvec2 q) {
  double best = 1e9;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::dvec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const glm::dvec2 ab = b - a;
    const double t = std::clamp(glm::dot(q - a, ab) / std::max(1e-12, glm::dot(ab, ab)), 0.0, 1.0);
    best = std::min(best, glm::length(q - (a + ab * t)));
  }
  return best;
}

Segment ToSegment(const levels::LineDef& line) {
  return {glm::dvec2(line.from), glm::dvec2(line.to)};
}

glm::dvec4 Blend(glm::dvec4 under, glm::dvec3 color, double alpha) {
  return {glm::mix(glm::dvec3(under), color, alpha), 1.0};
}

}  // namespace

LevelRaster::LevelRaster(const levels::LevelFile& level, std::filesystem::path contentDir)
    : level_(level), contentDir_(std::move(contentDir)) {}

// A failed load is remembered as an entry without width, so its error is reported once. Map nodes
// do not move, so a returned pointer stays good while later textures are added.
const RgbaImage* LevelRaster::Texture(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second.width > 0 ? &it->second : nullptr;
  std::string error;
  std::optional<RgbaImage> image = LoadRgbaImage(contentDir_, path, error);
  if (!image) {
    problems_.push_back(error);
    textures_[path] = RgbaImage();
    return nullptr;
  }
  return &(textures_[path] = std::move(*image));
}

bool LevelRaster::Draw(RenderStep step, const RenderView& view, RgbaImage& canvas) {
  const fold_rules::LevelDef def = MakeLevelDef(level_);
  const SolveResult solved = SolveLevel(def);
  bool ok = true;
  std::vector<int> order = solved.winningGroups;
  if (order.empty() && step.folds != 0) {
    problems_.push_back("no winning fold order; drawn at rest");
    ok = false;
  }
  // A negative count takes the whole order; a count of 5 on an order of 3 is cut to 3.
  const size_t folds =
      step.folds < 0 ? order.size() : std::min(order.size(), static_cast<size_t>(step.folds));
  fold_rules::PuzzleState state(def);
  std::vector<Motion> motions(level_.parts.size());
  for (size_t k = 0; k < folds; ++k) {
    const int g = order[k];
    state.Fold(g);
    // The line is used at its level coordinates, and its reflection comes after the part's earlier
    // ones, so the sequence of folds matters.
    const Motion flip = ReflectionOver(
        ToSegment(level_.lines[static_cast<size_t>(level_.groups[static_cast<size_t>(g)].line)]));
    for (int p : level_.groups[static_cast<size_t>(g)].parts)
      motions[static_cast<size_t>(p)] = motions[static_cast<size_t>(p)].Then(flip);
  }
  std::vector<size_t> drawOrder(level_.parts.size());
  std::iota(drawOrder.begin(), drawOrder.end(), size_t{0});
  // Parts with equal sorting orders keep their index order.
  std::stable_sort(drawOrder.begin(), drawOrder.end(),
                   [&](size_t a, size_t b) { return state.orders()[a] < state.orders()[b]; });

  const int w = canvas.width * kSuper, h = canvas.height * kSuper;
  std::vector<glm::dvec4> samples(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const glm::u8vec4 c = canvas.At(x, y);
      for (int sy = 0; sy < kSuper; ++sy) {
        for (int sx = 0; sx < kSuper; ++sx) {
          // The samples start as their pixel's colour, so what the canvas held shows wherever
          // nothing is painted over it.
          samples[static_cast<size_t>(y * kSuper + sy) * static_cast<size_t>(w) +
                  static_cast<size_t>(x * kSuper + sx)] = glm::dvec4(c) / 255.0;
        }
      }
    }
  }
  const double ppu = view.pixelsPerUnit * kSuper;
  const glm::dvec2 topLeft{view.center.x - view.halfSize.x, view.center.y + view.halfSize.y};
  auto toWorld = [&](int sx, int sy) {
    // World y grows upward and rows grow downward, hence the subtraction. The half aims at the
    // sample's centre: at 100 pixels per unit ppu is 200, and sample 0 lies 0.0025 units inside
    // the edge.
    return glm::dvec2(topLeft.x + (sx + 0.5) / ppu, topLeft.y - (sy + 0.5) / ppu);
  };
  const double outline = 0.9 / view.pixelsPerUnit;

  for (size_t index : drawOrder) {
    const levels::PartDef& part = level_.parts[index];
    Polygon rest;
    for (const glm::vec2& v : part.polygon) rest.push_back(glm::dvec2(v));
    const Motion& motion = motions[index];
    const Polygon now = Transform(rest, motion);
    const Motion back = motion.Inverse();
    // One reflection mirrors the part and shows its front; a second undoes the mirroring and shows
    // the back again.
    const levels::Face& face = motion.IsMirror() ? part.front : part.back;
    const glm::dvec2 lo = BoxMin(now), hi = BoxMax(now);
    // The part's bounding box in samples, clipped to the buffer. A part outside the view gets an
    // empty range, so the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - topLeft.x) * ppu)));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil((hi.x - topLeft.x) * ppu)));
    const int y0 = std::max(0, static_cast<int>(std::floor((topLeft.y - hi.y) * ppu)));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil((topLeft.y - lo.y) * ppu)));
    for (int sy = y0; sy <= y1; ++sy) {
      for (int sx = x0; sx <= x1; ++sx) {
        const glm::dvec2 q = toWorld(sx, sy);
        if (!eng::PolygonContains(now, q)) continue;
        // Coverage is tested on the folded outline, but the face is looked up on the unfolded
        // sheet, so the point first goes back through the inverse motion.
        const glm::dvec4 c =
            FaceColorAt(face, face.texture.empty() ? nullptr : Texture(face.texture), back.Apply(q));
        if (c.a <= 0.0) continue;
        const glm::dvec3 color(c);
        glm::dvec4& s = samples[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)];
        s = glm::dvec4(color, 1.0);
        // Faces without pieces carry no edge of their own: a faint crease keeps them readable.
        if (face.pieces.empty() && DistanceToEdges(now, q) < outline)
          s = Blend(s, glm::dvec3(0.25, 0.22, 0.2), 0.45);
      }
    }
  }
  // Dashed lines of the groups that can be folded now.
  for (size_t g = 0; g < level_.groups.size(); ++g) {
    if (state.status()[g] != 0) continue;
    const Segment line = ToSegment(level_.lines[static_cast<size_t>(level_.groups[g].line)]);
    const glm::dvec2 d = glm::normalize(line.to - line.from);
    const double length = glm::length(line.to - line.from);
    // Steps of half a sample leave no holes in a dash. The pattern repeats after 0.16 units with
    // the first 0.09 drawn: t = 0.20 falls at 0.04 and is drawn, t = 0.26 at 0.10 and is skipped.
    for (double t = 0.0; t < length; t += 0.5 / ppu) {
      if (std::fmod(t, 0.16) > 0.09) continue;
      const glm::dvec2 p = line.from + d * t;
      const int cx = static_cast<int>((p.x - topLeft.x) * ppu),
                cy = static_cast<int>((topLeft.y - p.y) * ppu);
      for (int oy = -kSuper; oy <= kSuper; ++oy) {
        for (int ox = -kSuper; ox <= kSuper; ++ox) {
          const int sx = cx + ox, sy = cy + oy;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
          samples[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)] = {0.15, 0.15,
                                                                                                 0.18, 1.0};
        }
      }
    }
  }
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      glm::dvec4 sum(0.0);
      for (int sy = 0; sy < kSuper; ++sy) {
        for (int sx = 0; sx < kSuper; ++sx)
          sum += samples[static_cast<size_t>(y * kSuper + sy) * static_cast<size_t>(w) +
                         static_cast<size_t>(x * kSuper + sx)];
      }
      // With four samples to a pixel, one white and three black average 0.25, and 63.75 rounds to
      // 64.
      sum /= static_cast<double>(kSuper * kSuper);
      canvas.Set(x, y, glm::u8vec4(glm::clamp(glm::round(sum * 255.0), 0.0, 255.0)));
    }
  }
  return ok;
}

RgbaImage LevelRaster::Render(RenderStep step, const RenderView& view) {
  RgbaImage canvas(static_cast<int>(std::lround(view.halfSize.x * 2 * view.pixelsPerUnit)),
                   static_cast<int>(std::lround(view.halfSize.y * 2 * view.pixelsPerUnit)),
                   {236, 232, 226, 255});
  Draw(step, view, canvas);
  return canvas;
}

void DrawLabel(RgbaImage& canvas, int x, int y, const std::string& text, int scale, glm::u8vec4 color) {
  // Rows of 3 bits, top to bottom, for 0-9, '-' and ' '.
  static const unsigned char kGlyphs[12][5] = {
      {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
      {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 7, 0, 0}, {0, 0, 0, 0, 0}};
  int cx = x;
  for (char ch : text) {
    const int g = ch >= '0' && ch <= '9' ? ch - '0' : (ch == '-' ? 10 : 11);
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        if (!(kGlyphs[g][row] & (4 >> col))) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            const int px = cx + col * scale + dx, py = y + row * scale + dy;
            if (px >= 0 && py >= 0 && px < canvas.width && py < canvas.height) canvas.Set(px, py, color);
          }
        }
      }
    }
    // Three columns plus one of space: 8 pixels at scale 2.
    cx += 4 * scale;
  }
}

}  // namespace level_tools
