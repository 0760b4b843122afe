/*
 * Judges how a level's artwork looks once its folds are done, and gives helpers for contrast,
 * theme backgrounds and a short outline description. MeasureArt replays the fold order to find
 * where each part lies and which is on top, then samples that stack on a grid and compares it with
 * the level's picture face. The same grid records the topmost part and the visible ink, which the
 * later search for connected shapes and scraps reads, so sampling has to come first. The remaining
 * checks work from the texture, the faces and the folded outlines. Failures are collected as
 * messages, so one run can report several; only a missing or unreadable picture ends it early.
 */
#include "level_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <queue>

#include "engine/polygon_contains.h"
#include "fold/fold_rules.h"
#include "level_model.h"
#include "picture_texture.h"
#include "polygon_math.h"
#include "rgba_image.h"

namespace level_tools {
namespace {

// One grid cell is 1 / 40 = 0.025 units wide. Edge tolerance and piece widths below are derived
// from it, so changing it shifts what passes.
constexpr double kGrid = 40.0;  // samples per world unit

// Distance from q to the nearest edge segment, the same inside and outside. The clamp keeps the
// foot of the perpendicular on the segment, and the 1e-12 floor makes a zero-length edge act as a
// point instead of dividing by zero.
double EdgeDistance(const Polygon& poly, glm::dvec2 q) {
  double best = 1e9;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::dvec2 a = poly[i], b = poly[(i + 1) % poly.size()], ab = b - a;
    const double t = std::clamp(glm::dot(q - a, ab) / std::max(1e-12, glm::dot(ab, ab)), 0.0, 1.0);
    best = std::min(best, glm::length(q - (a + ab * t)));
  }
  return best;
}

// Undoes the sRGB curve for one 0..255 channel, because luminance weights apply to linear light.
double Linear(double c) {
  c /= 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Takes a fraction, not a percentage: 0.003 prints as "0.30%".
std::string Percent(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%%", v * 100.0);
  return text;
}

std::string Fixed2(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

}  // namespace

double ContrastRatio(glm::dvec3 a, glm::dvec3 b) {
  const double la = 0.2126 * Linear(a.r) + 0.7152 * Linear(a.g) + 0.0722 * Linear(a.b);
  const double lb = 0.2126 * Linear(b.r) + 0.7152 * Linear(b.g) + 0.0722 * Linear(b.b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Results are kept per directory string for the life of the process, so theme files changed later
// are not noticed. The lock is held while loading, which makes a second caller wait and reuse the
// result.
std::vector<glm::dvec3> BackgroundColors(const std::filesystem::path& contentDir) {
  static std::mutex mutex;
  static std::map<std::string, std::vector<glm::dvec3>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(contentDir.string());
  if (it != cache.end()) return it->second;
  std::vector<glm::dvec3> colors;
  for (int i = 0; i < 16; ++i) {
    std::string error;
    const std::optional<RgbaImage> theme =
        LoadRgbaImage(contentDir, "themes/theme" + std::to_string(i) + ".png", error);
    // Numbers without a loadable image are skipped, so gaps in the theme numbering do no harm.
    if (!theme) continue;
    glm::dvec3 sum(0.0);
    size_t n = 0;
    // Reads every seventh pixel (4 bytes each), which is enough for a mean; k + 3 keeps the last
    // read inside the buffer.
    for (size_t k = 0; k + 3 < theme->rgba.size(); k += 4 * 7) {
      sum += glm::dvec3(theme->rgba[k], theme->rgba[k + 1], theme->rgba[k + 2]);
      ++n;
    }
    if (n) colors.push_back(sum / static_cast<double>(n));
  }
  if (colors.empty()) colors.push_back({0xf3, 0xec, 0xdf});
  cache[contentDir.string()] = colors;
  return colors;
}

// Proportions are rounded to two decimals, so nearly equal outlines share a signature. A centre 3
// wide and 2 tall with four corners starts "4 corners, 1.50 wide per tall".
std::string OutlineSignature(const levels::LevelFile& level) {
  const Polygon outline = ToPolygon(level.parts[static_cast<size_t>(level.center)].polygon);
  const glm::dvec2 size = BoxMax(outline) - BoxMin(outline);
  char text[64];
  std::snprintf(text, sizeof text, "%zu corners, %.2f wide per tall, %zu groups", outline.size(),
                size.x / size.y, level.groups.size());
  return text;
}

ArtFigures MeasureArt(const levels::LevelFile& level, const std::filesystem::path& contentDir,
                      const std::vector<int>& groupOrder, std::vector<std::string>& errors) {
  ArtFigures fig;
  const levels::Face& picture = level.picture.face;
  if (picture.texture.empty()) {
    errors.push_back("picture: a plain colour, not a picture");
    return fig;
  }
  std::string error;
  const std::optional<RgbaImage> texture = LoadRgbaImage(contentDir, picture.texture, error);
  if (!texture) {
    errors.push_back("picture: " + error);
    return fig;
  }
  const glm::dvec4 uv(picture.uvRect);
  const glm::dvec2 uvSize{uv.z - uv.x, uv.w - uv.y};
  // The texel at the middle of the third row stands for the bare paper colour. The picture must
  // leave that spot free, as the ink and spill checks both compare against it.
  const glm::u8vec3 paper = glm::u8vec3(texture->At(texture->width / 2, 2));
  // World y grows upwards and texture rows grow downwards, hence uv.w - q.y. With uv.w = 2, a span
  // of 4 and 400 rows, y = 1 lands on row 100.
  auto pictureAt = [&](glm::dvec2 q) {
    const int x = static_cast<int>(std::floor((q.x - uv.x) / uvSize.x * texture->width));
    const int y = static_cast<int>(std::floor((uv.w - q.y) / uvSize.y * texture->height));
    if (x < 0 || y < 0 || x >= texture->width || y >= texture->height) return false;
    return IsPictureTexel(texture->At(x, y), paper);
  };

  // Where every part lies when solved, and its stacking, from the game's own arithmetic.
  std::vector<Motion> motions(level.parts.size());
  const fold_rules::LevelDef def = MakeLevelDef(level);
  fold_rules::PuzzleState state(def);
  // The rule state and the motions advance together, in folding order. Each reflection is added
  // after the part's earlier ones, because the order of reflections changes where a part ends up.
  for (int g : groupOrder) {
    state.Fold(g);
    const levels::LineDef& line = level.lines[static_cast<size_t>(level.groups[static_cast<size_t>(g)].line)];
    const Motion flip = ReflectionOver({glm::dvec2(line.from), glm::dvec2(line.to)});
    for (int p : level.groups[static_cast<size_t>(g)].parts)
      motions[static_cast<size_t>(p)] = motions[static_cast<size_t>(p)].Then(flip);
  }
  const std::vector<int32_t>& orders = state.orders();
  std::vector<Polygon> folded;
  std::vector<Motion> backs;
  for (size_t p = 0; p < level.parts.size(); ++p) {
    folded.push_back(Transform(ToPolygon(level.parts[p].polygon), motions[p]));
    backs.push_back(motions[p].Inverse());
  }
  std::vector<size_t> byOrder(level.parts.size());
  for (size_t p = 0; p < byOrder.size(); ++p) byOrder[p] = p;
  // Highest stacking order first, so the first polygon found to contain a point is the one on top.
  std::stable_sort(byOrder.begin(), byOrder.end(), [&](size_t a, size_t b) { return orders[a] > orders[b]; });
  std::map<std::string, const RgbaImage*> textures{{picture.texture, &*texture}};
  std::map<std::string, RgbaImage> loaded;
  // Loads each texture once. A failed load is remembered as null, so its error is reported a
  // single time, and map nodes do not move, so earlier pointers survive later insertions.
  auto textureOf = [&](const levels::Face& face) -> const RgbaImage* {
    if (face.texture.empty()) return nullptr;
    auto it = textures.find(face.texture);
    if (it != textures.end()) return it->second;
    std::string e;
    std::optional<RgbaImage> image = LoadRgbaImage(contentDir, face.texture, e);
    if (!image) {
      errors.push_back(e);
      return textures[face.texture] = nullptr;
    }
    return textures[face.texture] = &(loaded[face.texture] = std::move(*image));
  };

  // A grid over the picture's texture rectangle, in the solved sheet.
  glm::dvec2 lo(uv.x, uv.y), hi(uv.z, uv.w);
  // The grid covers the picture rectangle and all folded parts, so paint beyond the paper and
  // paper beyond the picture are both sampled.
  for (const Polygon& f : folded) lo = glm::min(lo, BoxMin(f)), hi = glm::max(hi, BoxMax(f));
  const int w = static_cast<int>(std::ceil((hi.x - lo.x) * kGrid)),
            h = static_cast<int>(std::ceil((hi.y - lo.y) * kGrid));
  std::vector<int> top(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
  std::vector<char> ink(top.size(), 0);
  size_t outlinePoints = 0, differing = 0, inkPoints = 0;
  auto at = [&](int x, int y) { return glm::dvec2(lo.x + (x + 0.5) / kGrid, hi.y - (y + 0.5) / kGrid); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const glm::dvec2 q = at(x, y);
      int owner = -1;
      for (size_t p : byOrder) {
        if (eng::PolygonContains(folded[p], q)) {
          owner = static_cast<int>(p);
          break;
        }
      }
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      top[i] = owner;
      const glm::dvec4 image = FaceColorAt(picture, &*texture, q);
      // Points right on an edge fall either way in a raster: only differences off the edges count.
      auto nearEdge = [&] {
        for (const Polygon& f : folded) {
          if (EdgeDistance(f, q) < 1.5 / kGrid) return true;
        }
        for (const levels::FacePiece& piece : picture.pieces) {
          if (EdgeDistance(ToPolygon(piece.polygon), q) < 1.5 / kGrid) return true;
        }
        return false;
      };
      // No paper lies here, so anything the picture paints is a difference. Such points are left
      // out of outlinePoints, which stays the size of the solved outline.
      if (owner < 0) {
        if (image.a > 0.0 && !nearEdge()) ++differing;
        continue;
      }
      ++outlinePoints;
      const levels::PartDef& part = level.parts[static_cast<size_t>(owner)];
      // An odd number of reflections turns a part over and shows its front; an unmoved part, or
      // one folded twice, shows its back. The colour is looked up at the point's place on the
      // unfolded sheet, hence the inverse motion.
      const levels::Face& face = motions[static_cast<size_t>(owner)].IsMirror() ? part.front : part.back;
      const glm::dvec4 paperColor =
          FaceColorAt(face, textureOf(face), backs[static_cast<size_t>(owner)].Apply(q));
      const glm::dvec4 d = glm::abs(paperColor - image);
      // Paint missing on either side counts, as does a channel gap above 0.08, about 20 steps of
      // 255.
      if ((image.a == 0.0 || paperColor.a == 0.0 || std::max({d.r, d.g, d.b}) > 0.08) && !nearEdge())
        ++differing;
      // Ink: the picture where the paper shows it (not under the edge band).
      const glm::dvec4 plain = glm::dvec4(glm::dvec3(paper) / 255.0, 1.0);
      const glm::dvec4 dp = glm::abs(paperColor - plain);
      // Both tests are needed: the picture must have a mark here, and the topmost paper must
      // visibly differ from bare paper. A mark hidden under another part is therefore no ink.
      if (pictureAt(q) && std::max({dp.r, dp.g, dp.b}) > 0.02) {
        ink[i] = 1;
        ++inkPoints;
      }
    }
  }
  // With no outline point sampled the mismatch is 1, so the check fails instead of passing on no
  // evidence.
  fig.mismatch = outlinePoints ? static_cast<double>(differing) / static_cast<double>(outlinePoints) : 1.0;
  if (fig.mismatch > kMaxMismatch) {
    errors.push_back("picture: the \"Image\" differs from the solved paper at " + Percent(fig.mismatch) +
                     " of the solved outline (at most " + Percent(kMaxMismatch) + ")");
  }

  // The copy under the sheet: inside the part that never moves.
  const Polygon centre = ToPolygon(level.parts[static_cast<size_t>(level.center)].polygon);
  bool centreMoves = false;
  for (const levels::GroupDef& g : level.groups)
    centreMoves = centreMoves || std::count(g.parts.begin(), g.parts.end(), level.center) > 0;
  std::vector<Polygon> imageOutline;
  // A picture without pieces is taken as the full rectangle around its position.
  if (picture.pieces.empty()) {
    const glm::dvec2 c(level.picture.position), hs = glm::dvec2(level.picture.size) * 0.5;
    imageOutline.push_back({c - hs, {c.x + hs.x, c.y - hs.y}, c + hs, {c.x - hs.x, c.y + hs.y}});
  }
  for (const levels::FacePiece& piece : picture.pieces) imageOutline.push_back(ToPolygon(piece.polygon));
  for (const Polygon& piece : imageOutline) {
    for (const glm::dvec2& v : piece) {
      // The 2e-3 allowance accepts corners that sit on the centre's own outline, where the
      // containment test may go either way.
      if (!eng::PolygonContains(centre, v) && EdgeDistance(centre, v) > 2e-3) fig.copyHidden = false;
    }
  }
  if (centreMoves || !fig.copyHidden) {
    fig.copyHidden = false;
    errors.push_back(
        "picture: the \"Image\" reaches outside the centre part, so its copy shows past the sheet during "
        "play");
  }

  // Spill: picture texels outside the solved outline or on its edge.
  size_t pictureTexels = 0, spilled = 0;
  glm::dvec2 inkLo(1e9), inkHi(-1e9);
  const double margin = 0.03;
  auto inOutline = [&](glm::dvec2 q) {
    for (const Polygon& f : folded) {
      if (eng::PolygonContains(f, q)) return true;
    }
    return false;
  };
  // Samples every third texel both ways, about one in nine, which suffices for a share.
  for (int y = 1; y < texture->height; y += 3) {
    for (int x = 1; x < texture->width; x += 3) {
      if (!IsPictureTexel(texture->At(x, y), paper)) continue;
      // Counted as picture, the swatch would add spill and stretch the measured extent.
      if (x < 14 && y < 14) continue;  // the edge swatch
      const glm::dvec2 q{uv.x + (x + 0.5) / texture->width * uvSize.x,
                         uv.w - (y + 0.5) / texture->height * uvSize.y};
      ++pictureTexels;
      inkLo = glm::min(inkLo, q);
      inkHi = glm::max(inkHi, q);
      bool inside = true;
      // Tests the point and four neighbours 0.03 units away. Each may lie on a different part, so
      // a seam between parts is not treated as an edge.
      for (const glm::dvec2 off : {glm::dvec2(margin, 0), glm::dvec2(-margin, 0), glm::dvec2(0, margin),
                                   glm::dvec2(0, -margin), glm::dvec2(0)}) {
        inside = inside && inOutline(q + off);
      }
      if (!inside) ++spilled;
    }
  }
  // A picture without marks gets a spill of 0 here but still fails the size check below, because
  // its extent and share are 0.
  fig.spill = pictureTexels ? static_cast<double>(spilled) / static_cast<double>(pictureTexels) : 0.0;
  if (fig.spill > kMaxSpill) {
    errors.push_back("picture: " + Percent(fig.spill) +
                     " of the picture lies outside the solved paper or on its edge (at most " +
                     Percent(kMaxSpill) + ")");
  }
  const glm::dvec2 extent = pictureTexels ? inkHi - inkLo : glm::dvec2(0.0);
  // The larger side counts: 3.6 units on a 5.625 unit screen is 0.64.
  fig.pictureShare = std::max(extent.x, extent.y) / kScreenWidthUnits;
  if (fig.pictureShare < kMinPictureShare || fig.pictureShare > kMaxPictureShare) {
    errors.push_back("picture: fills " + Percent(fig.pictureShare) +
                     " of a 1080 x 1920 screen's width (wants " + Percent(kMinPictureShare) + " to " +
                     Percent(kMaxPictureShare) + ")");
  }

  // Texel density of every face that maps the picture.
  fig.texelDensity = texture->width / uvSize.x;
  for (const levels::PartDef& part : level.parts) {
    for (const levels::Face* face : {&part.back, &part.front}) {
      if (face->texture != picture.texture) continue;
      // The root of the determinant is the map's linear scale, and fabs allows for mirrored maps.
      // A map that halves lengths has determinant 0.25 and halves the density.
      const double det = std::fabs(glm::determinant(glm::dmat2(face->mapLinear)));
      const double density = texture->width / (face->uvRect.z - face->uvRect.x) * std::sqrt(det);
      fig.texelDensity = std::min(fig.texelDensity, density);
    }
  }
  // The half texel of slack absorbs rounding: at 192 pixels per unit, 191.5 still passes.
  if (fig.texelDensity + 0.5 < kScreenPixelsPerUnit) {
    errors.push_back("picture: " + Fixed2(fig.texelDensity) + " texels per world unit, below the phone's " +
                     Fixed2(kScreenPixelsPerUnit) + " pixels per unit");
  }

  // The picture's own connected shapes in the solved sheet, whatever part shows them: a part
  // that shows one of them whole (a star, a window) shows no scrap, however small it is.
  std::vector<int> shape(top.size(), -1);
  std::vector<size_t> shapeSize;
  std::vector<std::pair<int, int>> queue;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      if (!ink[i] || shape[i] >= 0) continue;
      const int id = static_cast<int>(shapeSize.size());
      shape[i] = id;
      queue.assign(1, {x, y});
      for (size_t k = 0; k < queue.size(); ++k) {
        // Copies the cell, since push_back below may move the vector's storage. Cells are labelled
        // when queued, so each enters once and the final queue length is the shape's size. Only
        // side neighbours connect.
        const auto [cx, cy] = queue[k];
        const int nx[4] = {cx + 1, cx - 1, cx, cx}, ny[4] = {cy, cy, cy + 1, cy - 1};
        for (int n = 0; n < 4; ++n) {
          if (nx[n] < 0 || ny[n] < 0 || nx[n] >= w || ny[n] >= h) continue;
          const size_t j = static_cast<size_t>(ny[n]) * static_cast<size_t>(w) + static_cast<size_t>(nx[n]);
          if (shape[j] >= 0 || !ink[j]) continue;
          shape[j] = id;
          queue.push_back({nx[n], ny[n]});
        }
      }
      shapeSize.push_back(queue.size());
    }
  }

  // Pieces: connected ink that one part shows on top.
  std::vector<char> seen(top.size(), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      if (!ink[i] || seen[i]) continue;
      const int owner = top[i];
      queue.assign(1, {x, y});
      seen[i] = 1;
      std::vector<std::pair<int, int>> cells;
      for (size_t k = 0; k < queue.size(); ++k) {
        const auto [cx, cy] = queue[k];
        cells.push_back({cx, cy});
        const int nx[4] = {cx + 1, cx - 1, cx, cx}, ny[4] = {cy, cy, cy + 1, cy - 1};
        for (int n = 0; n < 4; ++n) {
          if (nx[n] < 0 || ny[n] < 0 || nx[n] >= w || ny[n] >= h) continue;
          const size_t j = static_cast<size_t>(ny[n]) * static_cast<size_t>(w) + static_cast<size_t>(nx[n]);
          // Unlike the shape search above, this fill also stops where another part is on top, so
          // one shape crossing a fold yields several pieces.
          if (seen[j] || !ink[j] || top[j] != owner) continue;
          seen[j] = 1;
          queue.push_back({nx[n], ny[n]});
        }
      }
      // Width: twice the largest distance from a cell to outside the piece (a chessboard
      // distance transform by repeated peeling, in cells).
      std::map<std::pair<int, int>, int> depth;
      // 1 << 20 stands for not reached yet; the map's keys also serve as the membership test for
      // the piece.
      for (const auto& c : cells) depth[c] = 1 << 20;
      std::vector<std::pair<int, int>> frontier;
      for (const auto& c : cells) {
        for (const auto& off : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
          if (!depth.count({c.first + off.first, c.second + off.second})) {
            depth[c] = 1;
            frontier.push_back(c);
            break;
          }
        }
      }
      int deepest = 1;
      // Spreads inwards breadth first from the rim cells at depth 1, counting steps between side
      // neighbours, so deepest ends as the depth of the innermost cell.
      for (size_t k = 0; k < frontier.size(); ++k) {
        const auto c = frontier[k];
        const int d = depth[c];
        deepest = std::max(deepest, d);
        for (const auto& off : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
          auto it = depth.find({c.first + off.first, c.second + off.second});
          if (it != depth.end() && it->second > d + 1) {
            it->second = d + 1;
            frontier.push_back(it->first);
          }
        }
      }
      const double share =
          inkPoints ? static_cast<double>(cells.size()) / static_cast<double>(inkPoints) : 0.0;
      // A depth of 3 gives 2 * 3 / 40 = 0.15 units, which passes the 0.12 minimum; a depth of 2
      // gives 0.10 and does not.
      const double width = 2.0 * deepest / kGrid;
      // Dust must be both tiny and thin: under the 0.06 limit only depth 1, 0.05 units, qualifies.
      // A thin but larger strip goes on to be judged.
      if (share < kDustShare && width < kDustWidth) continue;
      const size_t whole = shapeSize[static_cast<size_t>(shape[i])];
      // A part showing 185 of a shape's 200 cells shows it practically whole, so the piece is
      // skipped and does not enter the smallest and narrowest figures either.
      if (static_cast<double>(cells.size()) >= 0.9 * static_cast<double>(whole)) continue;
      ++fig.pieces;
      fig.smallestPieceShare = std::min(fig.smallestPieceShare, share);
      fig.narrowestPiece = std::min(fig.narrowestPiece, width);
      if (share < kMinPieceShare || width < kMinPieceWidth) {
        ++fig.scraps;
        char text[200];
        std::snprintf(text, sizeof text,
                      "part '%s': a scrap of the picture (%.2f%% of it, %.2f units wide; a piece needs "
                      "%.1f%% and %.2f)",
                      level.parts[static_cast<size_t>(owner)].id.c_str(), share * 100.0, width,
                      kMinPieceShare * 100.0, kMinPieceWidth);
        errors.push_back(text);
      }
    }
  }

  // Contrast of the paper's edge: the darkest fixed colour the "Image" draws its outline with.
  glm::dvec3 edge = glm::dvec3(paper);
  for (const levels::FacePiece& piece : picture.pieces) {
    if (!piece.fixed) continue;
    const glm::dvec3 c = glm::dvec3(texture->Sample(piece.at.x, piece.at.y)) * 255.0;
    if (glm::dot(c, glm::dvec3(1.0)) < glm::dot(edge, glm::dvec3(1.0))) edge = c;
  }
  // The edge is a dark line inside a light rim of the paper itself: against each background
  // the better of the two counts, the worse paper (the hatch's darker shade) for the rim.
  const glm::dvec3 tint = glm::dvec3(level.paperBack) * 255.0;
  fig.contrast = ContrastRatio(edge, tint * 0.93);
  for (const glm::dvec3& background : BackgroundColors(contentDir)) {
    const double rim =
        std::min(ContrastRatio(tint * 0.93, background), ContrastRatio(glm::dvec3(paper), background));
    fig.contrast = std::min(fig.contrast, std::max(ContrastRatio(edge, background), rim));
  }
  if (fig.contrast < kMinContrast) {
    errors.push_back("paper: its edge contrasts " + Fixed2(fig.contrast) +
                     ":1 with the background or the paper (at least " + Fixed2(kMinContrast) + ":1)");
  }

  // The pattern cue: every part that folds starts on a textured (patterned) face.
  for (const levels::GroupDef& g : level.groups) {
    for (int p : g.parts) {
      const levels::Face& start = level.parts[static_cast<size_t>(p)].back;
      // A face printed with the picture itself does not count as a pattern. One such part clears
      // the flag, and the message is added once however many parts fail.
      if (start.texture.empty() || start.texture == picture.texture) fig.patternCue = false;
    }
  }
  if (!fig.patternCue)
    errors.push_back("paper: a folding part starts on a flat face, with no pattern to tell its sides apart");
  return fig;
}

}  // namespace level_tools
