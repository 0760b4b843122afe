#include "engine/texture_file.h"

#include <climits>
#include <cstring>

#include <stb_image.h>

#include "engine/content_file.h"

namespace eng {
namespace {

uint32_t Be32(const unsigned char* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// stb_image trusts a chunk's length and grows its buffer to hold it before reading it, so one
// damaged length asks for gigabytes. Every chunk must fit in the file, up to IEND.
bool PngChunksFit(const unsigned char* data, size_t size) {
  size_t at = 8;
  while (size - at >= 12) {
    const uint32_t length = Be32(data + at);
    if (length > size - at - 12) return false;
    const bool end = std::memcmp(data + at + 4, "IEND", 4) == 0;
    at += 12 + static_cast<size_t>(length);
    if (end) return true;
  }
  return false;
}

}  // namespace

std::string DecodeTexturePixels(const unsigned char* data, size_t size, TexturePixels& out) {
  out = TexturePixels{};
  if (size == 0) return "empty file";
  if (size > kMaxTextureFileBytes || size > static_cast<size_t>(INT_MAX)) {
    return "larger than " + std::to_string(kMaxTextureFileBytes) + " bytes";
  }
  // PNG only: the content is PNG, and the other decoders of this stb_image are surface we do
  // not need (its 16-bit PNM path writes past its buffer on a crafted header).
  static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0) return "not a PNG file";
  if (!PngChunksFit(data, size)) return "a PNG chunk runs past the end of the file";
  const int length = static_cast<int>(size);
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    const char* reason = stbi_failure_reason();
    return std::string("not a readable PNG file (") + (reason ? reason : "unknown") + ")";
  }
  if (w <= 0 || h <= 0) return "a picture without pixels";
  if (w > kMaxTextureSide || h > kMaxTextureSide ||
      static_cast<int64_t>(w) * static_cast<int64_t>(h) > kMaxTexturePixels) {
    return std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the budget of " +
           std::to_string(kMaxTextureSide) + " a side and " + std::to_string(kMaxTexturePixels) + " in all";
  }
  int dw = 0, dh = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, length, &dw, &dh, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    return std::string("cannot be decoded (") + (reason ? reason : "unknown") + ")";
  }
  // The decoder read the same header; a file that decodes to other dimensions is not trusted.
  if (dw != w || dh != h) {
    stbi_image_free(pixels);
    return "decodes to other dimensions than its header gives";
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
  stbi_image_free(pixels);
  return {};
}

std::string LoadTexturePixels(const std::string& root, const std::string& path, TexturePixels& out) {
  out = TexturePixels{};
  std::string file;
  std::string why = ResolveInside(root, path, file);
  if (!why.empty()) return why;
  std::vector<unsigned char> bytes;
  why = ReadWholeFile(file, kMaxTextureFileBytes, bytes);
  if (!why.empty()) return why;
  return DecodeTexturePixels(bytes.data(), bytes.size(), out);
}

}  // namespace eng
