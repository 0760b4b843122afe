// The paper's edges as the GL renderer really draws them, on phone screens and on a screen of
// device pixel ratio 3 (360 x 640 points at 1080 x 1920 pixels), in every theme: the game is run
// headless to rest, its frame drawn offscreen, and the pixels read along every edge line of every
// part that no other part covers. Along each line the line shows against its own paper, and where
// the background lies beyond it, paper and background are told apart by at least 3:1 (the line,
// its rim of paper or the paper beside it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "desktop/gl_test_support.h"
#include "engine/sprite_edges.h"
#include "level/edge_samples.h"
#include "level/level_framing.h"
#include "platform/desktop/offscreen_gl_context.h"
#include "platform/gl/renderer.h"
#include "platform/gl/screenshot.h"

namespace {

double Luminance(glm::ivec3 c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(glm::ivec3 a, glm::ivec3 b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool Has(glm::vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
  glm::ivec3 At(glm::vec2 p) const {
    const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(width) + static_cast<size_t>(p.x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

struct Screen {
  const char* name;
  int width, height;
};

struct EdgeFigures {
  int samples = 0;                // points along visible edge lines
  int drawn = 0;                  // of them, where the line shows against its paper
  int besideBackground = 0;       // points whose outer side is the background
  int readable = 0;               // of them, where paper and background differ by 3:1 at the edge
  double leastBackground = 1e9;   // the least contrast there of paper or line with the background
  glm::vec2 worstAt{0.0f};        // screen pixel of that background
  std::vector<glm::ivec3> lines;  // the pixel on each point's line
};

EdgeFigures MeasureEdges(game_test::Game& game, const Pixels& pixels) {
  EdgeFigures figures;
  const GameController* controller = game.controller();
  if (!controller) return figures;
  for (const levels::EdgeSample& s : levels::SampleVisibleEdges(*controller, game.world().camera())) {
    const glm::vec2 mid = s.middle, across = s.inward;
    const glm::vec2 inner = mid + across * (0.5f * s.width + 3.0f);
    const glm::vec2 outer = mid - across * (0.5f * s.width + levels::kBackgroundPixels);
    if (!pixels.Has(inner) || !pixels.Has(outer)) continue;
    // The line: the pixel on its middle (the core is at least 1.5 pixels wide).
    const glm::ivec3 line = pixels.At(mid);
    const glm::ivec3 paper = pixels.At(inner);
    ++figures.samples;
    figures.lines.push_back(line);
    if (!s.besideBackground) continue;
    ++figures.besideBackground;
    const glm::ivec3 background = pixels.At(outer);
    // The paper reads by its edge: the line, its rim or the paper beside it.
    double c = std::max(Contrast(line, background), Contrast(paper, background));
    for (float o = 0.0f; o <= 2.5f; o += 0.5f) {
      const glm::vec2 rim = mid - across * (0.5f * s.width + o);
      if (pixels.Has(rim)) c = std::max(c, Contrast(pixels.At(rim), background));
    }
    if (c < figures.leastBackground) figures.worstAt = outer;
    figures.leastBackground = std::min(figures.leastBackground, c);
    figures.readable += c >= 3.0 ? 1 : 0;
  }
  // Drawn: the pixel shows the edge colour (one colour per level: the median of them all).
  std::vector<glm::ivec3> sorted = figures.lines;
  std::sort(sorted.begin(), sorted.end(),
            [](glm::ivec3 x, glm::ivec3 y) { return Luminance(x) < Luminance(y); });
  const glm::ivec3 colour = sorted.empty() ? glm::ivec3(0) : sorted[sorted.size() / 2];
  for (const glm::ivec3& c : figures.lines) figures.drawn += gltest::Near(c, colour, 24) ? 1 : 0;
  return figures;
}

TEST(EdgeScreenshots, EveryVisibleEdgeIsDrawnAndReadsAgainstTheBackground) {
  const std::string content = game_test::kContent;
  const Screen screens[] = {{"360x640", 360, 640}, {"390x844", 390, 844}, {"360x640 at ratio 3", 1080, 1920}};
  const int levels[] = {41, 135, 171};
  for (const Screen& screen : screens) {
    std::unique_ptr<eng::OffscreenGlContext> gl =
        eng::OffscreenGlContext::Create(screen.width, screen.height);
    if (!gl) GTEST_SKIP() << "no offscreen GLES 3 context on this machine";
    std::unique_ptr<eng::Renderer> renderer = eng::Renderer::Create(content);
    ASSERT_NE(renderer, nullptr);
    for (int theme = 0; theme < 6; ++theme) {
      for (int level : levels) {
        SCOPED_TRACE(std::string(screen.name) + ", theme " + std::to_string(theme) + ", level " +
                     std::to_string(level));
        eng::MemoryPreferences store;
        store.SetInt("CurrentLevel", level);
        store.SetInt("CurrentThemesIndex", theme);
        store.SetInt("Themes" + std::to_string(theme) + "Status", 2);
        game_test::Game game(store);
        game.world().camera().screenWidth = screen.width;
        game.world().camera().screenHeight = screen.height;
        ASSERT_TRUE(game.RunUntilPlaying());
        GameManager* manager = game.manager();
        ASSERT_NE(manager, nullptr);
        LevelFraming* framing = manager->gameObject().GetComponent<LevelFraming>();
        ASSERT_NE(framing, nullptr);
        ASSERT_GE(game.RunUntil([&] { return framing->IsSettled(); }, 120), 0);
        game.Run(30);  // the background and every texture in place
        gl->Bind();
        renderer->Draw(game.platform().lastPresented(), screen.width, screen.height);
        const Pixels pixels{screen.width, screen.height, eng::ReadPixels(screen.width, screen.height)};
        const EdgeFigures f = MeasureEdges(game, pixels);
        ASSERT_GT(f.samples, 50) << "edges to look at";
        EXPECT_GE(f.drawn, f.samples * 99 / 100)
            << "edge line drawn at " << f.drawn << " of " << f.samples << " points";
        EXPECT_EQ(f.readable, f.besideBackground)
            << "the paper's edge reads against the background at " << f.readable << " of "
            << f.besideBackground << " points, least " << f.leastBackground << ":1 at " << f.worstAt.x << ", "
            << f.worstAt.y;
        std::printf(
            "%s theme %d level %d: drawn %d of %d, beside the background %d, reading at 3:1 %d, least "
            "contrast %.2f\n",
            screen.name, theme, level, f.drawn, f.samples, f.besideBackground, f.readable, f.leastBackground);
      }
    }
  }
}

}  // namespace
