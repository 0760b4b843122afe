// Helpers for tests that look at drawn pixels: an RGBA8 image with rows top first, colour
// comparison with a tolerance, and world points mapped to pixels through the game's camera.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <glm/glm.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/camera.h"

namespace gltest {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return width == 0 || height == 0; }
  glm::ivec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

inline glm::ivec3 Rgb(glm::vec4 c) {
  return glm::ivec3(glm::clamp(glm::vec3(c), 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Whether every channel is within `tolerance` of the expected value.
inline bool Near(glm::ivec3 got, glm::ivec3 want, int tolerance = 6) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

inline std::string Describe(glm::ivec3 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The pixel a world point lands on for a camera fitted to the image.
inline glm::ivec2 PixelOf(const Image& image, glm::vec2 world, eng::Camera camera = {}) {
  camera.screenWidth = image.width;
  camera.screenHeight = image.height;
  const glm::vec2 p = camera.WorldToScreen(world);
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

inline glm::ivec3 WorldPixel(const Image& image, glm::vec2 world, eng::Camera camera = {}) {
  const glm::ivec2 p = PixelOf(image, world, camera);
  return image.At(p.x, p.y);
}

}  // namespace gltest
