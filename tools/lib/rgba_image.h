// An RGBA image in memory for the content tools: loaded with stb_image, sampled bilinearly with
// premultiplied alpha, written with stb_image_write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace level_tools {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom

  RgbaImage() = default;
  RgbaImage(int w, int h, glm::u8vec4 fill);
  glm::u8vec4 At(int x, int y) const;
  void Set(int x, int y, glm::u8vec4 c);
  // (u, v) in 0..1 over the whole image, v = 0 at the top row; clamped at the borders.
  // Returns straight (not premultiplied) colour with alpha, components 0..1.
  glm::dvec4 Sample(double u, double v) const;
};

// Pictures are read as the game reads them (engine/texture_file.h): a regular file opened
// without blocking, within the game's size and pixel budget, PNG only. The second form also
// keeps `relative` inside `root` (no symbolic link out of the content folder).
std::optional<RgbaImage> LoadRgbaImage(const std::filesystem::path& path, std::string& error);
std::optional<RgbaImage> LoadRgbaImage(const std::filesystem::path& root, const std::string& relative,
                                       std::string& error);
bool WritePng(const RgbaImage& image, const std::filesystem::path& path, std::string& error);

// The picture's average colour where it is opaque enough to be seen, 0..255.
glm::dvec3 MeanOpaqueColor(const RgbaImage& image);

}  // namespace level_tools
