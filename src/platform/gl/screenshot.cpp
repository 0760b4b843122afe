/*
 * Copies the bound framebuffer into memory, puts its rows in image order and encodes them as a
 * PNG. A refused size travels as an empty vector, which the writer turns into a logged failure.
 */
#include "platform/gl/screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/log.h"
#include "platform/gl/gl_api.h"

namespace eng {

std::vector<uint8_t> ReadPixels(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
  // With a pack alignment of 8, a 3-pixel row of 12 bytes would be padded to 16 and overrun the
  // buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom first.
  std::vector<uint8_t> line(row);
  // Swapping stops at half the height: with 5 rows, 0 trades with 4 and 1 with 3, while row 2
  // stays put.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
    uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(line.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, line.data(), row);
  }
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    LogError("screenshot " + QuoteForLog(path, 400) + ": no pixels to write");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    LogError("screenshot " + QuoteForLog(path, 400) + " cannot be written");
    return false;
  }
  return true;
}

bool SaveScreenshot(const std::string& path, int width, int height) {
  return WritePng(path, width, height, ReadPixels(width, height));
}

}  // namespace eng
