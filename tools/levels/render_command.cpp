// creasely-levels render LEVEL --out FILE.png [--step K | --solved] [--content DIR]
// creasely-levels sheet --out FILE.png [--content DIR] LEVELS...
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "../lib/indexed_png.h"
#include "../lib/level_raster.h"
#include "content_commands.h"
#include "level/level_file.h"

namespace {

// The content folder a level's texture paths are relative to: the parent of its levels folder.
std::filesystem::path DefaultContentDir(const std::filesystem::path& levelFile) {
  // Made absolute first, because a bare name such as lv07.json has an empty parent path and there
  // would be no folder above it to climb to.
  const std::filesystem::path folder = std::filesystem::absolute(levelFile).parent_path();
  return folder.parent_path();
}

// A view that holds the whole sheet at rest with a small margin.
level_tools::RenderView FitView(const levels::LevelFile& level, double pixelsPerUnit) {
  // The box starts inside out, so the first vertex sets both corners. Without any vertex the
  // centre comes out as 0 and the half size falls to the minimum below.
  glm::dvec2 lo(1e9), hi(-1e9);
  for (const levels::PartDef& part : level.parts) {
    for (const glm::vec2& v : part.polygon) {
      lo = glm::min(lo, glm::dvec2(v));
      hi = glm::max(hi, glm::dvec2(v));
    }
  }
  level_tools::RenderView view;
  view.center = (lo + hi) * 0.5;
  // The margin is 0.25 units on each side and a half size is at least 1. A sheet of 3 by 1 units
  // gives 1.75 by 1.0, the second raised from 0.75.
  view.halfSize = glm::max((hi - lo) * 0.5 + glm::dvec2(0.25), glm::dvec2(1.0));
  view.pixelsPerUnit = pixelsPerUnit;
  return view;
}

// Drops the fourth byte of each pixel without blending it, and relies on the data being whole
// groups of four bytes.
level_tools::RgbImage ToRgb(const level_tools::RgbaImage& image) {
  level_tools::RgbImage out;
  out.width = image.width;
  out.height = image.height;
  for (size_t i = 0; i < image.rgba.size(); i += 4)
    out.rgb.insert(out.rgb.end(), {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]});
  return out;
}

// A failed write becomes a message on stderr and false, which both commands turn into exit code 1.
bool Save(const level_tools::RgbaImage& image, const std::filesystem::path& path) {
  std::string error;
  if (!level_tools::WriteIndexedPng(ToRgb(image), path, error)) {
    std::fprintf(stderr, "creasely-levels: %s\n", error.c_str());
    return false;
  }
  return true;
}

// Problems are printed for the reader only; they don't change the exit code of either command.
void Report(const std::filesystem::path& file, const level_tools::LevelRaster& raster) {
  for (const std::string& p : raster.problems())
    std::fprintf(stderr, "creasely-levels: %s: %s\n", file.string().c_str(), p.c_str());
}

}  // namespace

// Returns 2 for a bad command line, 1 when the level doesn't load or the image can't be written,
// and 0 otherwise.
int RunRender(const std::vector<std::string>& args) {
  std::filesystem::path level, out, content;
  level_tools::RenderStep step = level_tools::RenderStep::AtRest();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--solved") {
      // Options apply in the order given: this replaces the whole step, while --step changes only
      // its fold count.
      step = level_tools::RenderStep::Solved();
    } else if ((a == "--out" || a == "--step" || a == "--content") && i + 1 < args.size()) {
      // Takes the value along with the option. An option that ends the line has no value, misses
      // this branch and ends in the usage message.
      const std::string& v = args[++i];
      if (a == "--out") out = v;
      if (a == "--content") content = v;
      if (a == "--step") {
        char* end = nullptr;
        const long k = std::strtol(v.c_str(), &end, 10);
        // A value with trailing text, such as 3x, stops strtol early and is refused. The range
        // check also catches overflow and keeps the cast to int lossless.
        if (!end || *end != '\0' || k < 0 || k > 64) {
          std::fprintf(stderr, "creasely-levels render: --step takes a fold count 0..64, got '%s'\n",
                       v.c_str());
          return 2;
        }
        step.folds = static_cast<int>(k);
      }
    } else if (level.empty() && !a.empty() && a[0] != '-') {
      // Only the first bare word becomes the level; a second one gets the usage message.
      level = a;
    } else {
      std::fprintf(
          stderr,
          "usage: creasely-levels render LEVEL --out FILE.png [--step K | --solved] [--content DIR]\n");
      return 2;
    }
  }
  if (level.empty() || out.empty()) {
    std::fprintf(
        stderr, "usage: creasely-levels render LEVEL --out FILE.png [--step K | --solved] [--content DIR]\n");
    return 2;
  }
  const levels::LevelLoadResult loaded = levels::LoadLevelFile(level);
  if (!loaded.ok()) {
    std::fprintf(stderr, "creasely-levels render: %s\n", loaded.error.c_str());
    return 1;
  }
  level_tools::LevelRaster raster(*loaded.level, content.empty() ? DefaultContentDir(level) : content);
  const level_tools::RgbaImage image = raster.Render(step, FitView(*loaded.level, 120.0));
  Report(level, raster);
  return Save(image, out) ? 0 : 1;
}

// A level that doesn't load leaves its cell empty and makes the exit code 1, but the others are
// still drawn and the sheet is still saved.
int RunSheet(const std::vector<std::string>& args) {
  std::filesystem::path out, content;
  std::vector<std::filesystem::path> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "--out" || args[i] == "--content") && i + 1 < args.size()) {
      (args[i] == "--out" ? out : content) = args[i + 1];
      ++i;
    } else {
      files.emplace_back(args[i]);
    }
  }
  if (out.empty() || files.empty()) {
    std::fprintf(stderr, "usage: creasely-levels sheet --out FILE.png [--content DIR] LEVELS...\n");
    return 2;
  }
  // Each cell: the sheet at rest and solved, side by side, under its level number.
  constexpr int kColumns = 3, kPane = 260, kLabel = 26, kGap = 12;
  const int cellW = 2 * kPane + kGap, cellH = kPane + kLabel;
  // Rounds up so that a part-filled row gets its space: 7 files make (7 + 2) / 3 = 3 rows.
  const int rows = static_cast<int>((files.size() + kColumns - 1) / kColumns);
  level_tools::RgbaImage sheet(kColumns * (cellW + kGap) + kGap, rows * (cellH + kGap) + kGap,
                               {250, 250, 248, 255});
  int status = 0;
  for (size_t n = 0; n < files.size(); ++n) {
    // Cells fill left to right, then down. With cells of 532 by 286 pixels, n = 4 lands in column
    // 1, row 1, at x = 12 + 544 = 556 and y = 12 + 298 = 310.
    const int cx = kGap + static_cast<int>(n % kColumns) * (cellW + kGap);
    const int cy = kGap + static_cast<int>(n / kColumns) * (cellH + kGap);
    const levels::LevelLoadResult loaded = levels::LoadLevelFile(files[n]);
    if (!loaded.ok()) {
      std::fprintf(stderr, "creasely-levels sheet: %s\n", loaded.error.c_str());
      status = 1;
      continue;
    }
    std::string label = files[n].stem().string();
    // Searching from position 0 only tests the prefix, so lv07 is labelled 07 and other names stay
    // whole.
    if (label.rfind("lv", 0) == 0) label = label.substr(2);
    level_tools::DrawLabel(sheet, cx + 4, cy + 4, label, 3, {60, 60, 60, 255});
    level_tools::LevelRaster raster(*loaded.level, content.empty() ? DefaultContentDir(files[n]) : content);
    level_tools::RenderView view = FitView(*loaded.level, 1.0);
    // The longer side sets a square view, so the sheet fits the square pane undistorted. Half
    // sizes 1.75 and 1.0 both become 1.75, and the scale is 260 / 3.5, about 74 pixels per unit,
    // replacing the 1.0 passed above.
    const double half = std::max(view.halfSize.x, view.halfSize.y);
    view.halfSize = glm::dvec2(half);
    view.pixelsPerUnit = kPane / (2 * half);
    for (int pane = 0; pane < 2; ++pane) {
      level_tools::RgbaImage image(kPane, kPane, {236, 232, 226, 255});
      raster.Draw(pane == 0 ? level_tools::RenderStep::AtRest() : level_tools::RenderStep::Solved(), view,
                  image);
      for (int y = 0; y < kPane; ++y) {
        for (int x = 0; x < kPane; ++x)
          sheet.Set(cx + pane * (kPane + kGap) + x, cy + kLabel + y, image.At(x, y));
      }
    }
    Report(files[n], raster);
  }
  // A failed save gives 1 whatever happened before; otherwise the status remembers any level that
  // didn't load.
  return Save(sheet, out) ? status : 1;
}
