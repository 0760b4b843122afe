/*
 * Holds 8-bit RGBA pixels and loads, samples, averages and saves them. Both loaders gather a
 * failure reason that stays empty on success, and FromPixels turns it into either an image or an
 * error message. Pixels are packed four bytes each with no row padding, and At, Set, the averaging
 * and the PNG writer all count on that layout.
 */
#include "rgba_image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/content_file.h"
#include "engine/log.h"
#include "engine/texture_file.h"

namespace level_tools {

RgbaImage::RgbaImage(int w, int h, glm::u8vec4 fill) : width(w), height(h) {
  rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = fill.r;
    rgba[i + 1] = fill.g;
    rgba[i + 2] = fill.b;
    rgba[i + 3] = fill.a;
  }
}

// There is no bounds check: x and y must lie inside the image, which Sample ensures by clamping
// first.
glm::u8vec4 RgbaImage::At(int x, int y) const {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void RgbaImage::Set(int x, int y, glm::u8vec4 c) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  rgba[i] = c.r;
  rgba[i + 1] = c.g;
  rgba[i + 2] = c.b;
  rgba[i + 3] = c.a;
}

glm::dvec4 RgbaImage::Sample(double u, double v) const {
  // Besides answering for an empty image, this keeps the clamp limits below in order, since width
  // - 1 would otherwise be negative.
  if (width <= 0 || height <= 0) return glm::dvec4(0.0);
  // Texel centres sit at half steps, hence the 0.5: at width 4, u = 0.5 gives 1.5, midway between
  // texels 1 and 2.
  const double fx = std::clamp(u * width - 0.5, 0.0, width - 1.0),
               fy = std::clamp(v * height - 0.5, 0.0, height - 1.0);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  // In the last column or row the neighbour is the texel itself, so nothing past the edge is read.
  const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  const double tx = fx - x0, ty = fy - y0;
  glm::dvec4 sum(0.0);
  const int xs[2] = {x0, x1}, ys[2] = {y0, y1};
  const double wx[2] = {1 - tx, tx}, wy[2] = {1 - ty, ty};
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      const glm::u8vec4 c = At(xs[i], ys[j]);
      const double a = c.a / 255.0, w = wx[i] * wy[j];
      // Weighting colour by alpha keeps the hidden colour of clear texels out of the blend:
      // halfway between opaque red and clear green the sum is (0.5, 0, 0, 0.5), returned as full
      // red at alpha 0.5.
      sum += w * glm::dvec4(c.r / 255.0 * a, c.g / 255.0 * a, c.b / 255.0 * a, a);
    }
  }
  // Avoids dividing by an alpha of almost zero.
  if (sum.a <= 1e-9) return glm::dvec4(0.0);
  return {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a};
}

namespace {
// An empty `why` means success. The pixel data is moved out, so callers must not use `pixels`
// afterwards.
std::optional<RgbaImage> FromPixels(const std::string& shownPath, const std::string& why,
                                    eng::TexturePixels& pixels, std::string& error) {
  if (!why.empty()) {
    error = "cannot read image " + eng::QuoteForLog(shownPath, 400) + ": " + why;
    return std::nullopt;
  }
  RgbaImage image;
  image.width = pixels.width;
  image.height = pixels.height;
  image.rgba = std::move(pixels.rgba);
  return image;
}
}  // namespace

std::optional<RgbaImage> LoadRgbaImage(const std::filesystem::path& path, std::string& error) {
  std::vector<unsigned char> bytes;
  eng::TexturePixels pixels;
  std::string why = eng::ReadWholeFile(path.string(), eng::kMaxTextureFileBytes, bytes);
  // Decoding runs only after a successful read, so the read's own reason is the one reported.
  if (why.empty()) why = eng::DecodeTexturePixels(bytes.data(), bytes.size(), pixels);
  return FromPixels(path.string(), why, pixels, error);
}

std::optional<RgbaImage> LoadRgbaImage(const std::filesystem::path& root, const std::string& relative,
                                       std::string& error) {
  eng::TexturePixels pixels;
  const std::string why = eng::LoadTexturePixels(root.string(), relative, pixels);
  return FromPixels((root / relative).string(), why, pixels, error);
}

bool WritePng(const RgbaImage& image, const std::filesystem::path& path, std::string& error) {
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

glm::dvec3 MeanOpaqueColor(const RgbaImage& image) {
  glm::dvec3 sum(0.0);
  double n = 0.0;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    // Texels below half alpha are skipped; the rest count equally, whatever their alpha.
    if (image.rgba[i + 3] < 128) continue;
    sum += glm::dvec3(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]);
    n += 1.0;
  }
  // With nothing opaque enough to count, the answer is mid grey.
  return n > 0 ? sum / n : glm::dvec3(128.0);
}

}  // namespace level_tools
