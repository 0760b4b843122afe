/*
 * Converts between pixels and world units through one scale, UnitsPerPixel, which both point
 * conversions and the projection share, so picking agrees with drawing.
 */
#include "engine/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

float Camera::UnitsPerPixel() const {
  const float w = static_cast<float>(std::max(screenWidth, 1));
  const float h = static_cast<float>(std::max(screenHeight, 1));
  const float byHeight = 2.0f * halfHeight / h;
  const float byWidth = 2.0f * halfHeight * safeAspect / w;
  // The larger scale shows more world, so both extents fit. With the defaults on a 1080x2400
  // screen, height gives 10/2400 = 0.0042 and width 5.625/1080 = 0.0052; width wins and 12.5 units
  // show vertically.
  return std::max(byHeight, byWidth);
}

void Camera::SetUnitsPerPixel(float unitsPerPixel) {
  const float w = static_cast<float>(std::max(screenWidth, 1));
  const float h = static_cast<float>(std::max(screenHeight, 1));
  halfHeight = 0.5f * unitsPerPixel * h;
  // With this aspect both candidates in UnitsPerPixel equal 2 * halfHeight / h, so neither
  // overrides the requested scale.
  safeAspect = w / h;
}

glm::vec2 Camera::ScreenToWorld(glm::vec2 screen) const {
  const float u = UnitsPerPixel();
  // Screen y grows downwards and world y upwards, hence the swapped subtraction.
  const glm::vec2 fromCentre{screen.x - 0.5f * static_cast<float>(screenWidth),
                             0.5f * static_cast<float>(screenHeight) - screen.y};
  return center + fromCentre * u;
}

glm::vec2 Camera::WorldToScreen(glm::vec2 world) const {
  const float u = UnitsPerPixel();
  const glm::vec2 d = (world - center) / u;
  return {0.5f * static_cast<float>(screenWidth) + d.x, 0.5f * static_cast<float>(screenHeight) - d.y};
}

glm::mat4 Camera::ViewProjection() const {
  const float u = UnitsPerPixel();
  const float hw = 0.5f * static_cast<float>(screenWidth) * u;
  const float hh = 0.5f * static_cast<float>(screenHeight) * u;
  // Near and far wide enough for a part standing edge-on while it turns.
  return glm::ortho(center.x - hw, center.x + hw, center.y - hh, center.y + hh, -100.0f, 100.0f);
}

}  // namespace eng
