// Solved levels drawn by the game's GL renderer show no seams: along every internal edge of the
// solved paper (an edge of a part that is not the sheet's outline) the pixels match the same
// pixels of the level's "Image", which is one mesh over the one picture texture.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "../../tools/lib/level_model.h"
#include "../../tools/lib/level_render_list.h"
#include "../../tools/lib/level_solver.h"
#include "../../tools/lib/polygon_math.h"
#include "platform/desktop/offscreen_gl_context.h"
#include "platform/gl/renderer.h"
#include "platform/gl/screenshot.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(CREASELY_SOURCE_DIR) / "content";

TEST(SolvedLevels, InternalEdgesMatchTheImageInTheGameRenderer) {
  constexpr int kWidth = 540, kHeight = 960;
  std::unique_ptr<eng::OffscreenGlContext> gl = eng::OffscreenGlContext::Create(kWidth, kHeight);
  if (!gl) GTEST_SKIP() << "no offscreen GLES 3 context on this machine";
  std::unique_ptr<eng::Renderer> renderer = eng::Renderer::Create(kContent.string());
  ASSERT_NE(renderer, nullptr);
  eng::Camera camera;
  camera.screenWidth = kWidth;
  camera.screenHeight = kHeight;
  const glm::vec4 background{0.95f, 0.93f, 0.87f, 1.0f};
  constexpr int kTolerance = 8;  // per channel
  for (int n = 1; n <= 200; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const levels::LevelLoadResult loaded =
        levels::LoadLevelFile(kContent / "levels" / ("lv" + std::to_string(n) + ".json"));
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const levels::LevelFile& level = *loaded.level;
    const level_tools::SolveResult solved = level_tools::SolveLevel(level_tools::MakeLevelDef(level));
    ASSERT_FALSE(solved.winningGroups.empty());
    gl->Bind();
    renderer->Draw(level_tools::PaperRenderList(level, solved.winningGroups, -1, camera, background), kWidth,
                   kHeight);
    const std::vector<uint8_t> paper = eng::ReadPixels(kWidth, kHeight);
    renderer->Draw(level_tools::ImageRenderList(level, camera, background), kWidth, kHeight);
    const std::vector<uint8_t> image = eng::ReadPixels(kWidth, kHeight);

    // The solved outlines of the parts, and their edges that lie inside the sheet.
    std::vector<level_tools::Motion> motions(level.parts.size());
    for (int g : solved.winningGroups) {
      const levels::LineDef& line =
          level.lines[static_cast<size_t>(level.groups[static_cast<size_t>(g)].line)];
      const level_tools::Motion flip =
          level_tools::ReflectionOver({glm::dvec2(line.from), glm::dvec2(line.to)});
      for (int p : level.groups[static_cast<size_t>(g)].parts)
        motions[static_cast<size_t>(p)] = motions[static_cast<size_t>(p)].Then(flip);
    }
    std::vector<level_tools::Polygon> folded;
    for (size_t p = 0; p < level.parts.size(); ++p) {
      level_tools::Polygon rest;
      for (const glm::vec2& v : level.parts[p].polygon) rest.push_back(glm::dvec2(v));
      folded.push_back(level_tools::Transform(rest, motions[p]));
    }
    auto inside = [&](glm::dvec2 q) {
      for (const auto& f : folded) {
        if (level_tools::Contains(f, q, 0.0)) return true;
      }
      return false;
    };
    int checked = 0, worst = 0;
    std::set<size_t> differing;  // pixels
    glm::dvec2 worstAt{0.0};
    for (const auto& f : folded) {
      for (size_t i = 0; i < f.size(); ++i) {
        const glm::dvec2 a = f[i], b = f[(i + 1) % f.size()], d = glm::normalize(b - a), out{d.y, -d.x};
        const double length = glm::length(b - a);
        for (double t = 0.1; t < length - 0.1; t += 0.02) {
          const glm::dvec2 q = a + d * t;
          // Internal: paper on both sides, clear of the outline's edge line with its rim and feather.
          if (!inside(q + out * 0.08) || !inside(q - out * 0.08)) continue;
          const glm::vec2 s = camera.WorldToScreen(glm::vec2(q));
          const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
          if (x < 1 || y < 1 || x >= kWidth - 1 || y >= kHeight - 1) continue;
          for (int oy = -1; oy <= 1; ++oy) {
            for (int ox = -1; ox <= 1; ++ox) {
              const size_t k = (static_cast<size_t>(y + oy) * kWidth + static_cast<size_t>(x + ox)) * 4;
              int here = 0;
              for (int c = 0; c < 3; ++c)
                here = std::max(here, std::abs(int(paper[k + c]) - int(image[k + c])));
              if (here > kTolerance) differing.insert(k);
              if (here > worst) worst = here, worstAt = q;
            }
          }
          ++checked;
        }
      }
    }
    EXPECT_GT(checked, 20) << "the level has internal edges to look at";
    // A seam is a run of differing pixels along the edge. Where one part's edge line ends at
    // another's, the two square ends may differ from the Image's one line in a pixel or two, at
    // either end of the internal edge.
    EXPECT_LE(differing.size(), 4u)
        << "a seam: the solved paper differs from the Image along an internal edge in " << differing.size()
        << " pixels, worst by " << worst << " at (" << worstAt.x << ", " << worstAt.y << ")";
  }
}

}  // namespace
