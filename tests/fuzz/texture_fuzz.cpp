// Pictures: any bytes as a texture file. A refused picture gives no pixels; a decoded one lies
// within the pixel budget and holds exactly width x height RGBA pixels.
#include <cstdint>

#include "engine/texture_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::TexturePixels pixels;
  const std::string why = eng::DecodeTexturePixels(data, size, pixels);
  if (!why.empty()) {
    FUZZ_CHECK(pixels.rgba.empty() && pixels.width == 0 && pixels.height == 0);
    return 0;
  }
  FUZZ_CHECK(pixels.width > 0 && pixels.height > 0);
  FUZZ_CHECK(pixels.width <= eng::kMaxTextureSide && pixels.height <= eng::kMaxTextureSide);
  FUZZ_CHECK(static_cast<int64_t>(pixels.width) * pixels.height <= eng::kMaxTexturePixels);
  FUZZ_CHECK(pixels.rgba.size() ==
             static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4u);
  return 0;
}
