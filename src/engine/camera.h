// The world camera: orthographic, looking along +z, fitted to the screen. `halfHeight` world
// units lie between the centre and the top edge; a portrait safe area of `safeAspect` (width /
// height) is kept fully visible when the screen is wider or narrower.
#pragma once

#include <glm/glm.hpp>

namespace eng {

struct Camera {
  glm::vec2 center{0.0f, 0.0f};
  float halfHeight = 5.0f;  // world units above the centre on a screen of safe aspect
  float safeAspect = 9.0f / 16.0f;
  int screenWidth = 1080;  // pixels
  int screenHeight = 1920;

  // World units per pixel, chosen so the safe area fits the screen.
  float UnitsPerPixel() const;
  // Makes UnitsPerPixel() exactly `unitsPerPixel` on the present screen (the safe area becomes
  // the screen itself); a later change of screen size keeps halfHeight, not the scale.
  void SetUnitsPerPixel(float unitsPerPixel);
  glm::vec2 ScreenToWorld(glm::vec2 screen) const;
  glm::vec2 WorldToScreen(glm::vec2 world) const;
  // Column-major orthographic projection of world space to clip space.
  glm::mat4 ViewProjection() const;
};

}  // namespace eng
