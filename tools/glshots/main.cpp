// creasely-level-shots: levels drawn by the game's own GL renderer (src/platform/gl) into an
// offscreen GLES 3 context (src/platform/desktop), for contact sheets and phone screenshots.
//
//   creasely-level-shots shot LEVEL --out FILE.png [--solved | --step K] [--size W H]
//   creasely-level-shots sheet --out FILE.png LEVELS...      (each level at rest and solved)
//
// The camera is the game's (10 world units tall, portrait); the paper lies on the game's
// default cream background. Textures are read under the content folder above each level's
// folder. Exit status 1 when a level cannot be read or solved, 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../lib/level_model.h"
#include "../lib/level_raster.h"
#include "../lib/level_render_list.h"
#include "../lib/level_solver.h"
#include "../lib/rgba_image.h"
#include "platform/desktop/offscreen_gl_context.h"
#include "platform/gl/renderer.h"
#include "platform/gl/screenshot.h"

namespace {

const glm::vec4 kBackground{0xf3 / 255.0f, 0xec / 255.0f, 0xdf / 255.0f, 1.0f};

constexpr const char* kUsage =
    "usage: creasely-level-shots shot LEVEL --out FILE.png [--solved | --step K] [--size W H]\n"
    "       creasely-level-shots sheet --out FILE.png LEVELS...\n"
    "Draws levels with the game's own GL renderer, offscreen, for contact sheets and phone\n"
    "screenshots; textures are read under the content folder above each level's folder.\n"
    "  shot    one level at rest, at fold step K or solved, at W x H pixels\n"
    "  sheet   several levels, each at rest and solved\n"
    "Exit status: 1 when a level cannot be read or solved, 2 for a usage error.\n";

int Usage() {
  std::fprintf(stderr, "%s", kUsage);
  return 2;
}

std::filesystem::path ContentOf(const std::filesystem::path& level) {
  return std::filesystem::absolute(level).parent_path().parent_path();
}

struct Loaded {
  levels::LevelFile level;
  std::vector<int> order;
};

std::optional<Loaded> Load(const std::filesystem::path& file) {
  levels::LevelLoadResult loaded = levels::LoadLevelFile(file);
  if (!loaded.ok()) {
    std::fprintf(stderr, "creasely-level-shots: %s\n", loaded.error.c_str());
    return std::nullopt;
  }
  const level_tools::SolveResult solved = level_tools::SolveLevel(level_tools::MakeLevelDef(*loaded.level));
  if (solved.winningGroups.empty()) {
    std::fprintf(stderr, "creasely-level-shots: %s: no winning fold order\n", file.string().c_str());
    return std::nullopt;
  }
  return Loaded{std::move(*loaded.level), solved.winningGroups};
}

// Draws into the context's framebuffer and reads it back (rows top first).
std::vector<uint8_t> Draw(eng::OffscreenGlContext& gl, const std::filesystem::path& content,
                          const Loaded& level, int folds) {
  gl.Bind();
  std::unique_ptr<eng::Renderer> renderer = eng::Renderer::Create(content.string());
  eng::Camera camera;
  camera.screenWidth = gl.width();
  camera.screenHeight = gl.height();
  renderer->Draw(level_tools::PaperRenderList(level.level, level.order, folds, camera, kBackground),
                 gl.width(), gl.height());
  return eng::ReadPixels(gl.width(), gl.height());
}

int Shot(const std::vector<std::string>& args) {
  std::filesystem::path level, out;
  int folds = 0, width = 1080, height = 1920;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--solved") {
      folds = -1;
    } else if (args[i] == "--step" && i + 1 < args.size()) {
      folds = std::atoi(args[++i].c_str());
    } else if (args[i] == "--out" && i + 1 < args.size()) {
      out = args[++i];
    } else if (args[i] == "--size" && i + 2 < args.size()) {
      width = std::atoi(args[i + 1].c_str());
      height = std::atoi(args[i + 2].c_str());
      i += 2;
    } else if (level.empty()) {
      level = args[i];
    } else {
      return Usage();
    }
  }
  if (level.empty() || out.empty() || width < 16 || height < 16 || width > 4096 || height > 4096)
    return Usage();
  const std::optional<Loaded> loaded = Load(level);
  if (!loaded) return 1;
  std::unique_ptr<eng::OffscreenGlContext> gl = eng::OffscreenGlContext::Create(width, height);
  if (!gl) return 1;
  return eng::WritePng(out.string(), width, height, Draw(*gl, ContentOf(level), *loaded, folds)) ? 0 : 1;
}

int Sheet(const std::vector<std::string>& args) {
  std::filesystem::path out;
  std::vector<std::filesystem::path> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out" && i + 1 < args.size()) {
      out = args[++i];
    } else {
      files.emplace_back(args[i]);
    }
  }
  if (out.empty() || files.empty()) return Usage();
  // Each level: at rest and solved, side by side, under its number; seven levels a row.
  constexpr int kPaneW = 270, kPaneH = 400, kLabel = 24, kGap = 10, kColumns = 7;
  constexpr int kRenderW = 540, kRenderH = 960;  // drawn at twice the pane and halved
  const int cellW = 2 * kPaneW + kGap, cellH = kPaneH + kLabel;
  const int rows = static_cast<int>((files.size() + kColumns - 1) / kColumns);
  level_tools::RgbaImage sheet(kColumns * (cellW + kGap) + kGap, rows * (cellH + kGap) + kGap,
                               {250, 250, 248, 255});
  std::unique_ptr<eng::OffscreenGlContext> gl = eng::OffscreenGlContext::Create(kRenderW, kRenderH);
  if (!gl) return 1;
  int status = 0;
  for (size_t n = 0; n < files.size(); ++n) {
    const int cx = kGap + static_cast<int>(n % kColumns) * (cellW + kGap);
    const int cy = kGap + static_cast<int>(n / kColumns) * (cellH + kGap);
    const std::optional<Loaded> loaded = Load(files[n]);
    if (!loaded) {
      status = 1;
      continue;
    }
    std::string label = files[n].stem().string();
    if (label.rfind("lv", 0) == 0) label = label.substr(2);
    level_tools::DrawLabel(sheet, cx + 4, cy + 4, label, 3, {60, 60, 60, 255});
    for (int pane = 0; pane < 2; ++pane) {
      const std::vector<uint8_t> rgba = Draw(*gl, ContentOf(files[n]), *loaded, pane == 0 ? 0 : -1);
      // The middle 800 rows of the 960 (the paper's band of the screen), halved.
      const int top = (kRenderH - 2 * kPaneH) / 2;
      for (int y = 0; y < kPaneH; ++y) {
        for (int x = 0; x < kPaneW; ++x) {
          glm::uvec4 sum(0);
          for (int sy = 0; sy < 2; ++sy) {
            for (int sx = 0; sx < 2; ++sx) {
              const size_t i =
                  (static_cast<size_t>(top + 2 * y + sy) * kRenderW + static_cast<size_t>(2 * x + sx)) * 4;
              sum += glm::uvec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
            }
          }
          sheet.Set(cx + pane * (kPaneW + kGap) + x, cy + kLabel + y, glm::u8vec4(sum / 4u));
        }
      }
    }
  }
  std::string error;
  if (!level_tools::WritePng(sheet, out, error)) {
    std::fprintf(stderr, "creasely-level-shots: %s\n", error.c_str());
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "--help" || command == "-h") {
    std::printf("%s", kUsage);
    return 0;
  }
  const std::vector<std::string> rest(argv + 2, argv + argc);
  if (command == "shot") return Shot(rest);
  if (command == "sheet") return Sheet(rest);
  return Usage();
}
