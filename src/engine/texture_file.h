// Pictures for textures: read from the content folder and decoded with stb_image, within limits
// checked before any pixel is decoded.
//
//   eng::TexturePixels pixels;
//   std::string why = eng::LoadTexturePixels(contentRoot, "pictures/cat.png", pixels);
//   if (!why.empty()) ...           // "16384 x 16384 pixels, more than the budget of 16777216"
//   else Upload(pixels.width, pixels.height, pixels.rgba.data());   // RGBA8, rows top first
//
// The limits (also in docs/content-limits.md): a picture file is a regular file inside the
// content folder (resolved through symbolic links, none of which may lead out of it) of at most
// kMaxTextureFileBytes; its width and height, read from the file's header, are each at most
// kMaxTextureSide and together at most kMaxTexturePixels, the pixel budget: 4096 x 4096, which
// decodes to 64 MiB of RGBA. A small file that claims a huge picture is refused from its header
// alone, so it costs nothing. Only PNG files are decoded: the content is PNG, and the other
// decoders of stb_image are surface the game does not need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

inline constexpr size_t kMaxTextureFileBytes = 32u << 20;
inline constexpr int kMaxTextureSide = 8192;
inline constexpr int64_t kMaxTexturePixels = 4096 * 4096;

struct TexturePixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// "" when decoded; otherwise why not, as a short phrase.
std::string DecodeTexturePixels(const unsigned char* data, size_t size, TexturePixels& out);

// `path` is relative to `root` (a folder; "" for the working folder).
std::string LoadTexturePixels(const std::string& root, const std::string& path, TexturePixels& out);

}  // namespace eng
