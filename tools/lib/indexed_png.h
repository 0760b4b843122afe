// Small PNGs for generated face textures: the colours are reduced to a palette of at most 256
// (median cut over a histogram, no dithering, so flat paper stays flat) and written as an
// 8-bit indexed PNG. Deterministic: the same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace level_tools {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
};

// The encoded file; empty when the image is empty.
std::vector<uint8_t> EncodeIndexedPng(const RgbImage& image);
// Writes the file; false (with `error` set) when it cannot be written.
bool WriteIndexedPng(const RgbImage& image, const std::filesystem::path& path, std::string& error);

}  // namespace level_tools
