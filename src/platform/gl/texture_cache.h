// GL textures by content path, loaded once with stb_image.
//
//   eng::TextureCache textures("/path/to/content");
//   GLuint t = textures.Get("pictures/cat.png");   // "<root>/pictures/cat.png", loaded on first use
//   GLuint w = textures.Get("");                   // plain white: sprites and UI rects without a picture
//   GLuint c = textures.Get("#ff8000ff");          // a plain colour, "#rrggbbaa" or "#rrggbb"
//   textures.Put("font:DejaVuSans", w, h, rgba);   // an image made in memory (a glyph atlas)
//
// Paths are relative to the content root and must stay inside it; files are read and decoded by
// engine/texture_file.h, within its limits (regular files only, a pixel budget checked from the
// header before decoding). A picture a loader decoded ahead (engine/image_store.h, under the
// same limits) is taken from there instead of the file, or uploaded ahead of its first draw
// (UploadPreloaded, one picture per frame the renderer draws). A path that cannot be read or decoded
// is logged once as an error and answered, from then on, with a 2 x 2 magenta texture, so a
// missing picture shows plainly and never stops the game. Where the host fetches content as it
// is wanted (engine/content_source.h), a file that is not here yet is answered with a
// transparent stand-in (pending) that is not kept: the next Get after the file arrived loads it.
// Textures are sampled linearly and clamped at the edges.
// A large picture (kReleasableTexels or more) read from a file is let go once none of the last
// kFramesBeforeRelease drawn frames used it (EndFrame): every level has its own picture of
// 4 MB, so a long game would otherwise keep them all. A later Get reads it again (or takes it
// from a loader that read it ahead once more). Pictures uploaded ahead and not drawn yet, the
// small pictures of the interface, plain colours and images made in memory (Put) are kept.
// The cache owns its textures and must be destroyed while its GL context is current.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gl/gl_api.h"

namespace eng {

struct TextureInfo {
  GLuint id = 0;
  int width = 0;
  int height = 0;
  bool missing = false;  // the magenta stand-in for a file that could not be loaded
  bool pending = false;  // the transparent stand-in for a file still on its way
};

class TextureCache {
 public:
  explicit TextureCache(std::string contentRoot);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  GLuint Get(const std::string& path) { return Info(path).id; }
  const TextureInfo& Info(const std::string& path);
  // Stores (or replaces) an RGBA8 image under `key`; rows top first.
  void Put(const std::string& key, int width, int height, const uint8_t* rgba);
  // Uploads up to `count` of the pictures loaders decoded ahead (engine/image_store.h), oldest
  // first, so a later frame that shows them has only to draw. Returns how many it uploaded.
  int UploadPreloaded(int count);
  // Ends a frame the renderer drew (every Get since the last EndFrame counts as used in it) and
  // lets go of the large pictures no frame used for kFramesBeforeRelease drawn frames.
  void EndFrame();
  bool Contains(std::string_view key) const { return textures_.find(std::string(key)) != textures_.end(); }
  // How many times a file still on its way was answered with the transparent stand-in: a frame
  // drawn with one does not show what its list describes until the file has arrived.
  uint64_t standInsGiven() const { return standInsGiven_; }

  // About ten seconds of frames drawn at 60 Hz; a game at rest draws none, so nothing on screen
  // is let go while the player looks at it.
  static constexpr uint64_t kFramesBeforeRelease = 600;
  static constexpr int64_t kReleasableTexels = 512 * 512;
  const std::string& contentRoot() const { return root_; }
  // Where later loads look for files: for a window opened before the content was chosen. The
  // textures already made keep what they were made from.
  void SetContentRoot(std::string contentRoot) { root_ = std::move(contentRoot); }

 private:
  struct Entry {
    TextureInfo info;
    bool releasable = false;  // a large picture read from a file
    uint64_t lastUsedFrame = 0;
  };
  // The frame a picture uploaded ahead waits with until a frame draws it.
  static constexpr uint64_t kNotDrawnYet = ~uint64_t{0};

  TextureInfo Load(const std::string& path);
  std::string FilePath(const std::string& path) const;
  Entry FileEntry(const TextureInfo& info, uint64_t lastUsedFrame) const;

  std::string root_;
  std::unordered_map<std::string, Entry> textures_;
  TextureInfo pending_;  // 1 x 1 transparent, made on first need
  uint64_t standInsGiven_ = 0;
  uint64_t frame_ = 0;  // frames ended so far
};

// The colour a "#rrggbbaa" or "#rrggbb" texture name stands for (RGBA8); false for any other name.
bool ParseColorTextureName(std::string_view name, uint8_t rgba[4]);

// Creates a texture from RGBA8 pixels (rows top first): linear (trilinear when mipmapped), clamped.
GLuint CreateTexture(int width, int height, const uint8_t* rgba, bool mipmapped = false);
// A texture that samples as white with the given coverage as its alpha (a font's glyphs), two
// bytes a texel instead of four: `luminanceAlpha` holds 255 and the coverage for each texel.
GLuint CreateWhiteCoverageTexture(int width, int height, const uint8_t* luminanceAlpha);

}  // namespace eng
