// The camera's scale set outright: a framing that chooses its own units per pixel gets exactly
// that on every screen shape, and screen and world points still map onto each other.
#include "engine/camera.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Camera, SetUnitsPerPixelHoldsOnEveryScreenShape) {
  const struct {
    int width, height;
    float unitsPerPixel;
  } cases[] = {{1080, 1920, 0.0097f}, {390, 844, 0.021f}, {1920, 1080, 0.004f}, {360, 640, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    eng::Camera camera;
    camera.screenWidth = c.width;
    camera.screenHeight = c.height;
    camera.center = {0.0f, 0.8f};
    camera.SetUnitsPerPixel(c.unitsPerPixel);
    EXPECT_FLOAT_EQ(camera.UnitsPerPixel(), c.unitsPerPixel);
    // The screen's middle is the centre; a point 100 pixels up lies 100 units-per-pixel above it.
    const glm::vec2 middle{0.5f * static_cast<float>(c.width), 0.5f * static_cast<float>(c.height)};
    const glm::vec2 up = camera.ScreenToWorld(middle - glm::vec2(0.0f, 100.0f));
    EXPECT_NEAR(up.y - 0.8f, 100.0f * c.unitsPerPixel, 1e-4f);
    const glm::vec2 back = camera.WorldToScreen(up);
    EXPECT_NEAR(back.y, middle.y - 100.0f, 1e-2f);
  }
}

}  // namespace
