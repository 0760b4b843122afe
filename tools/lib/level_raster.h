// A CPU picture of a level: its parts drawn in sorting order with their faces' textures mapped
// as the game maps them, at rest, after K folds of a winning order, or solved. Faces are looked
// up under a content folder; a texture that cannot be read is drawn magenta and reported.
//
//   level_tools::LevelRaster raster(level, "content");
//   level_tools::RgbaImage image = raster.Render(level_tools::RenderStep::Solved(), 100.0);
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "rgba_image.h"

namespace level_tools {

struct RenderStep {
  int folds = 0;  // folds of the winning order to make; -1 for all of them
  static RenderStep AtRest() { return {0}; }
  static RenderStep Solved() { return {-1}; }
};

struct RenderView {
  glm::dvec2 center{0.0};
  glm::dvec2 halfSize{3.0, 3.8};  // world units shown either side of the centre
  double pixelsPerUnit = 100.0;
};

class LevelRaster {
 public:
  LevelRaster(const levels::LevelFile& level, std::filesystem::path contentDir);

  // Draws into `canvas` (already sized) as seen through `view`; false when the level has no
  // winning order to take the folds from (it is then drawn at rest).
  bool Draw(RenderStep step, const RenderView& view, RgbaImage& canvas);
  RgbaImage Render(RenderStep step, const RenderView& view);

  const std::vector<std::string>& problems() const { return problems_; }

 private:
  const RgbaImage* Texture(const std::string& path);

  const levels::LevelFile& level_;
  std::filesystem::path contentDir_;
  std::map<std::string, RgbaImage> textures_;
  std::vector<std::string> problems_;
};

// Digits and a few letters drawn in a 3 x 5 block font, for labels on contact sheets.
void DrawLabel(RgbaImage& canvas, int x, int y, const std::string& text, int scale, glm::u8vec4 color);

}  // namespace level_tools
