#include "platform/gl/texture_cache.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content_source.h"
#include "engine/image_store.h"
#include "engine/log.h"
#include "engine/texture_file.h"

namespace eng {

namespace {

// The next smaller level of a mipmap chain: each texel the average of the (up to) 2 x 2 texels
// it covers. Built here rather than by glGenerateMipmap, which a software GL driver runs as a
// chain of draws far slower than this loop, in the frame that first shows the texture.
void HalveImage(const std::vector<uint8_t>& from, int width, int height, std::vector<uint8_t>& to,
                int& outWidth, int& outHeight) {
  outWidth = std::max(1, width / 2);
  outHeight = std::max(1, height / 2);
  to.resize(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * 4);
  for (int y = 0; y < outHeight; ++y) {
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < outWidth; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int px, int py) {
          return static_cast<int>(from[(static_cast<size_t>(py) * width + px) * 4 + c]);
        };
        to[(static_cast<size_t>(y) * outWidth + x) * 4 + c] =
            static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
      }
    }
  }
}

}  // namespace

GLuint CreateTexture(int width, int height, const uint8_t* rgba, bool mipmapped) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (mipmapped) {
    std::vector<uint8_t> level(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4),
        smaller;
    int w = width, h = height;
    for (GLint n = 1; w > 1 || h > 1; ++n) {
      int sw = 0, sh = 0;
      HalveImage(level, w, h, smaller, sw, sh);
      glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, smaller.data());
      level.swap(smaller);
      w = sw;
      h = sh;
    }
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

GLuint CreateWhiteCoverageTexture(int width, int height, const uint8_t* luminanceAlpha) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width, height, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
               luminanceAlpha);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

bool ParseColorTextureName(std::string_view name, uint8_t rgba[4]) {
  if ((name.size() != 7 && name.size() != 9) || name[0] != '#') return false;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  uint8_t out[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < name.size(); i += 2) {
    const int hi = hex(name[i + 1]), lo = hex(name[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  for (int i = 0; i < 4; ++i) rgba[i] = out[i];
  return true;
}

TextureCache::TextureCache(std::string contentRoot) : root_(std::move(contentRoot)) {
  static const uint8_t white[4] = {255, 255, 255, 255};
  Put("", 1, 1, white);
}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.info.id);
  if (pending_.id) glDeleteTextures(1, &pending_.id);
}

const TextureInfo& TextureCache::Info(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) {
    it->second.lastUsedFrame = frame_;
    return it->second.info;
  }
  uint8_t color[4];
  ContentSource* source = CurrentContentSource();
  if (source && !path.empty() && !ParseColorTextureName(path, color) && !source->Request(FilePath(path))) {
    if (!pending_.id) {
      const uint8_t clear[4] = {0, 0, 0, 0};
      pending_ = TextureInfo{CreateTexture(1, 1, clear), 1, 1, false, true};
    }
    ++standInsGiven_;
    return pending_;
  }
  return textures_.emplace(path, FileEntry(Load(path), frame_)).first->second.info;
}

TextureCache::Entry TextureCache::FileEntry(const TextureInfo& info, uint64_t lastUsedFrame) const {
  const bool large = static_cast<int64_t>(info.width) * info.height >= kReleasableTexels;
  return Entry{info, large && !info.missing, lastUsedFrame};
}

std::string TextureCache::FilePath(const std::string& path) const {
  return (!path.empty() && path[0] == '/') || root_.empty() ? path : root_ + "/" + path;
}

void TextureCache::Put(const std::string& key, int width, int height, const uint8_t* rgba) {
  auto it = textures_.find(key);
  if (it != textures_.end()) glDeleteTextures(1, &it->second.info.id);
  textures_[key] = Entry{TextureInfo{CreateTexture(width, height, rgba), width, height, false}};
}

namespace {
// The paper textures carry the hatching, a fine pattern drawn much smaller than its texels: with
// mipmaps it averages into its tone instead of breaking into the texels a pixel happens to hit.
// They are few and shared by every level, so their mipmaps are built once; a level's own
// pictures are not mipmapped, which would cost the frame that builds the next level dearly.
constexpr std::string_view kMipmappedPrefix = "levels/paper/";

bool Mipmapped(const std::string& path) {
  return path.compare(0, kMipmappedPrefix.size(), kMipmappedPrefix) == 0;
}
}  // namespace

int TextureCache::UploadPreloaded(int count) {
  int uploaded = 0;
  while (uploaded < count) {
    std::optional<PreloadedImage> ready = TakeOldestPreloadedImage();
    if (!ready) break;
    if (textures_.count(ready->path)) continue;
    const DecodedImage& image = ready->image;
    const TextureInfo info{
        CreateTexture(image.width, image.height, image.rgba.data(), Mipmapped(ready->path)), image.width,
        image.height, false};
    textures_.emplace(ready->path, FileEntry(info, kNotDrawnYet));
    ++uploaded;
  }
  return uploaded;
}

void TextureCache::EndFrame() {
  ++frame_;
  for (auto it = textures_.begin(); it != textures_.end();) {
    const Entry& entry = it->second;
    if (entry.releasable && entry.lastUsedFrame != kNotDrawnYet &&
        frame_ - entry.lastUsedFrame > kFramesBeforeRelease) {
      glDeleteTextures(1, &entry.info.id);
      ForgetTakenImage(it->first);  // a loader may read it ahead again
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

TextureInfo TextureCache::Load(const std::string& path) {
  uint8_t color[4];
  if (ParseColorTextureName(path, color)) return TextureInfo{CreateTexture(1, 1, color), 1, 1, false};
  // A loader may have decoded it already off the main thread: then only the upload is left.
  if (std::optional<DecodedImage> ready = TakePreloadedImage(path)) {
    return TextureInfo{CreateTexture(ready->width, ready->height, ready->rgba.data(), Mipmapped(path)),
                       ready->width, ready->height, false};
  }
  TexturePixels pixels;
  const std::string why = LoadTexturePixels(root_, path, pixels);
  if (!why.empty()) {
    // Logged here only: the stand-in is cached under the path, so the next Get finds it.
    LogError("texture " + QuoteForLog(path, 300) + " in " + QuoteForLog(root_.empty() ? "." : root_, 300) +
             " cannot be loaded (" + why + "); drawing magenta instead");
    static const uint8_t magenta[16] = {255, 0, 255, 255, 255, 0, 255, 255,
                                        255, 0, 255, 255, 255, 0, 255, 255};
    return TextureInfo{CreateTexture(2, 2, magenta), 2, 2, true};
  }
  return TextureInfo{CreateTexture(pixels.width, pixels.height, pixels.rgba.data(), Mipmapped(path)),
                     pixels.width, pixels.height, false};
}

}  // namespace eng
