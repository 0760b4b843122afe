#include "engine/texture_file.h"

#include <stb_image.h>

#include <array>
#include <cctype>
#include <climits>
#include <cstring>

#include "engine/content_file.h"

namespace eng {
namespace {

uint32_t Be32(const unsigned char* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

uint32_t Crc32(const unsigned char* data, size_t size) {
  static const auto kTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = kTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The chunk layout, checked before stb_image sees the file: stb_image trusts a chunk's length
// and grows its buffer to hold it before reading it (one damaged length asks for gigabytes), and
// copies the image data from a null buffer when the first IDAT chunk is empty. Every chunk must
// fit in the file up to IEND, carry its CRC, and the image data must be there.
std::string PngChunksProblem(const unsigned char* data, size_t size) {
  // The lengths first, so a chunk that runs past the end is named as such whatever comes before.
  for (size_t at = 8;;) {
    if (size - at < 12) return "the PNG file ends before its IEND chunk";
    const uint32_t length = Be32(data + at);
    if (length > size - at - 12) return "a PNG chunk runs past the end of the file";
    const bool end = std::memcmp(data + at + 4, "IEND", 4) == 0;
    at += 12 + static_cast<size_t>(length);
    if (end) break;
  }
  size_t at = 8;
  bool sawData = false;
  while (size - at >= 12) {
    const uint32_t length = Be32(data + at);
    const unsigned char* type = data + at + 4;
    std::string name(reinterpret_cast<const char*>(type), 4);
    for (char& c : name) {
      if (!std::isalpha(static_cast<unsigned char>(c))) c = '?';
    }
    if (Crc32(type, 4 + static_cast<size_t>(length)) != Be32(type + 4 + length)) {
      return "the PNG chunk " + name + " at byte " + std::to_string(at) + " fails its CRC check";
    }
    if (std::memcmp(type, "IDAT", 4) == 0) {
      if (length == 0) return "the PNG file has an empty IDAT chunk";
      sawData = true;
    }
    at += 12 + static_cast<size_t>(length);
    if (std::memcmp(type, "IEND", 4) == 0)
      return sawData ? std::string() : "the PNG file has no IDAT chunk (no image data)";
  }
  return "the PNG file ends before its IEND chunk";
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
  if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0)
    return "not a PNG file";
  if (std::string problem = PngChunksProblem(data, size); !problem.empty()) return problem;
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
