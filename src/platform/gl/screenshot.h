// Reading back what was drawn: the bound framebuffer's pixels, and PNG files of them.
//
//   renderer->Draw(list, w, h);
//   eng::SaveScreenshot("frame.png", w, h);   // before swapping buffers: reads the back buffer
//
// Pixels are RGBA8 with rows top first (as image files store them), alpha forced opaque.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

std::vector<uint8_t> ReadPixels(int width, int height);
// False, with a logged error, when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
bool SaveScreenshot(const std::string& path, int width, int height);

}  // namespace eng
