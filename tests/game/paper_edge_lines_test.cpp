// The lines a paper face is drawn with, as the renderer widens them on the screen: a face built
// from a level's pieces (its edge bands become lines) with a sharp corner, and a fold line's
// dash, at screen scales from a large phone picture down to a sheet a few dozen pixels across.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprite.h"
#include "engine/sprite_edges.h"
#include "level/level_builder.h"
#include "level/level_file.h"

namespace {

constexpr float kRim = 0.008f;        // paper between a band and the outline, local units
constexpr float kBandWidth = 0.018f;  // as the shipped levels draw them

// Where the line through `p` along `d` meets the line through `q` along `e`.
glm::vec2 Meet(glm::vec2 p, glm::vec2 d, glm::vec2 q, glm::vec2 e) {
  const float t = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / (d.x * e.y - d.y * e.x);
  return p + d * t;
}

glm::vec2 InwardOf(const std::vector<glm::vec2>& outline, size_t i) {  // outline counter-clockwise
  const glm::vec2 d = glm::normalize(outline[(i + 1) % outline.size()] - outline[i]);
  return {-d.y, d.x};
}

// A face over `outline` (convex, counter-clockwise) with an edge band along each side, cut at
// its ends along the neighbouring sides, as the level tool writes them.
levels::Face BandedFace(const std::vector<glm::vec2>& outline) {
  levels::Face face;
  face.texture = "paper.png";
  face.uvRect = {-4.0f, -4.0f, 4.0f, 4.0f};
  face.pieces.push_back({outline, false, {0.5f, 0.5f}});
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % n], d = glm::normalize(b - a),
                    in = InwardOf(outline, i);
    const glm::vec2 before = outline[(i + n - 1) % n] - a, after = outline[(i + 2) % n] - b;
    std::vector<glm::vec2> band;
    for (float o : {kRim, kRim + kBandWidth}) band.push_back(Meet(a + in * o, d, a, before));
    for (float o : {kRim + kBandWidth, kRim}) band.push_back(Meet(a + in * o, d, b, after));
    face.pieces.push_back({band, true, {0.01f, 0.01f}});
  }
  return face;
}

// How far `p` lies inside the convex outline (negative: outside), local units.
float Inside(const std::vector<glm::vec2>& outline, glm::vec2 p) {
  float least = 1e9f;
  for (size_t i = 0; i < outline.size(); ++i)
    least = std::min(least, glm::dot(p - outline[i], InwardOf(outline, i)));
  return least;
}

struct Scale {
  const char* name;
  float unitsPerPixel;
};
// A sheet about 4 units across drawn 1000, 200 and 50 pixels wide.
const Scale kScales[] = {{"large", 0.004f}, {"phone", 0.02f}, {"tiny", 0.08f}};

// A triangle with a 20-degree tip at the right, and a square.
const std::vector<std::vector<glm::vec2>> kOutlines = {
    {{-2.0f, -0.35f}, {2.0f, 0.0f}, {-2.0f, 0.35f}},
    {{-2.0f, -2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}, {-2.0f, 2.0f}},
};

TEST(PaperEdgeLines, StayInsideTheirPaperAtEveryScaleAndKeepTheirWidthAndRim) {
  for (const std::vector<glm::vec2>& outline : kOutlines) {
    const eng::SpritePtr sprite = levels::MakeFaceSprite(BandedFace(outline), outline, {0.0f, 0.0f}, "face");
    ASSERT_EQ(sprite->edges.size(), outline.size()) << "each band is drawn as a line";
    for (const Scale& scale : kScales) {
      SCOPED_TRACE(std::to_string(outline.size()) + " sides, " + scale.name);
      const float px = scale.unitsPerPixel;
      std::vector<eng::EdgeQuad> quads;
      eng::BuildEdgeQuads(*sprite, glm::mat4(1.0f), px, quads);
      ASSERT_EQ(quads.size(), outline.size());
      for (const eng::EdgeQuad& q : quads) {
        // Nothing of a line, its feathers or its band reaches past the paper, however sharp the
        // corner it ends in.
        for (const glm::vec3* corners : {q.core, q.outer, q.band}) {
          for (int k = 0; k < 4; ++k) EXPECT_GE(Inside(outline, glm::vec2(corners[k])), -0.05f * px);
        }
        // In the middle of its side: at least kMinEdgePixels wide, with kMinRimPixels of paper
        // between it and the outline.
        const glm::vec2 outerMiddle = 0.5f * glm::vec2(q.core[0] + q.core[1]);
        const glm::vec2 innerMiddle = 0.5f * glm::vec2(q.core[2] + q.core[3]);
        EXPECT_GE(Inside(outline, outerMiddle), eng::kMinRimPixels * px * 0.99f);
        EXPECT_GE(Inside(outline, innerMiddle) - Inside(outline, outerMiddle),
                  eng::kMinEdgePixels * px * 0.99f);
      }
    }
  }
}

TEST(PaperEdgeLines, AFoldLineDashIsNeverThinnerThanTheScreenShows) {
  eng::Sprite dash;
  dash.edges.push_back({{0.0f, 0.0f}, {0.16f, 0.0f}, 0.035f, {0.5f, 0.5f}});
  for (const Scale& scale : kScales) {
    SCOPED_TRACE(scale.name);
    std::vector<eng::EdgeQuad> quads;
    eng::BuildEdgeQuads(dash, glm::mat4(1.0f), scale.unitsPerPixel, quads);
    ASSERT_EQ(quads.size(), 1u);
    const float width = std::abs(quads[0].core[0].y - quads[0].core[3].y) / scale.unitsPerPixel;
    EXPECT_NEAR(width, std::max(0.035f / scale.unitsPerPixel, eng::kMinEdgePixels), 1e-3f);
    EXPECT_EQ(quads[0].shade, 1.0f) << "a dash keeps its own colour";
  }
}

}  // namespace
