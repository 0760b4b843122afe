// A TrueType font baked once into a single-channel glyph atlas, and the layout of UTF-8 text
// into textured quads. The renderer uploads bitmap() as a one-channel texture (row 0 at the
// top) and draws each GlyphQuad with the text's colour times the atlas coverage.
//
//   const eng::FontAtlas* font = eng::DefaultFont();     // nullptr when the font is unusable
//   if (font) {
//     for (const eng::GlyphQuad& q : font->Layout("Level 12", 64.0f, box, eng::TextAlign::Center))
//       DrawQuad(q.rect, q.uvMin, q.uvMax);
//   }
//
// The atlas holds printable ASCII (32-126), Latin-1 (160-255) and the characters the caller
// names, baked at one pixel height; other sizes scale the same glyphs. A stack of fonts gives
// each character from the first font that has it (a script's cut, then a cut with a few
// characters of other scripts), drawn at the first font's em size. Characters the atlas lacks
// draw as '?'. Layout advances by each
// glyph's advance width (no kerning), breaks lines only at '\n', aligns each line horizontally
// in the box and centres the block of lines vertically; text wider than the box overflows.
// A missing or damaged font file logs an error and gives no atlas: text is then not drawn.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/default_font.h"  // most callers of the atlas draw with the default font
#include "engine/rect.h"

namespace eng {

// The values match UiDraw::align.
enum class TextAlign : int { Left = -1, Center = 0, Right = 1 };

// One glyph to draw: screen pixels (origin top left, y down) and atlas coordinates (0..1, v = 0
// at the bitmap's top row).
struct GlyphQuad {
  Rect rect;
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
};

class FontAtlas {
 public:
  static constexpr float kDefaultBakePixelHeight = 64.0f;
  // Font files larger than this, and anything that is not a regular file, are not read.
  static constexpr size_t kMaxFontFileBytes = 32u << 20;

  // nullptr, with an error logged, when the file cannot be read or is not a usable font.
  static std::unique_ptr<FontAtlas> LoadFromFile(const std::string& path,
                                                 float bakePixelHeight = kDefaultBakePixelHeight);
  static std::unique_ptr<FontAtlas> LoadFromMemory(std::vector<unsigned char> fontData,
                                                   const std::string& name,
                                                   float bakePixelHeight = kDefaultBakePixelHeight);

  struct FontSource {
    std::vector<unsigned char> data;
    std::string name;  // for log lines
  };
  // The characters of `codepoints` (and ASCII, Latin-1) from a stack of fonts, each checked
  // before it is read: a fallback that is missing or damaged is left out with an error logged;
  // a first font that is gives nullptr.
  static std::unique_ptr<FontAtlas> LoadStack(std::vector<FontSource> fonts,
                                              const std::vector<uint32_t>& codepoints,
                                              float bakePixelHeight = kDefaultBakePixelHeight);
  static std::unique_ptr<FontAtlas> LoadFiles(const std::vector<std::string>& paths,
                                              const std::vector<uint32_t>& codepoints,
                                              float bakePixelHeight = kDefaultBakePixelHeight);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& bitmap() const { return bitmap_; }  // width * height coverage bytes
  float bakePixelHeight() const { return bakeHeight_; }

  // Quads for `text` drawn `pixelSize` pixels high (ascender to descender) in `box`.
  std::vector<GlyphQuad> Layout(std::string_view text, float pixelSize, Rect box, TextAlign align) const;
  // Width of the widest line and height of the block of lines, in pixels.
  glm::vec2 Measure(std::string_view text, float pixelSize) const;
  // Distance between the baselines of two lines, in pixels.
  float LineHeight(float pixelSize) const;
  // Whether the atlas has its own glyph for the character (others draw as '?').
  bool Has(uint32_t codepoint) const;

 private:
  struct Glyph {
    glm::vec2 offsetMin{0.0f};  // quad corners relative to the pen on the baseline, bake pixels
    glm::vec2 offsetMax{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f;
  };
  FontAtlas() = default;
  const Glyph& GlyphFor(uint32_t codepoint) const;
  float LineWidth(std::string_view line, float scale) const;
  // Height of a block of that many lines, in pixels (pixelSize is usable).
  float BlockHeight(size_t lines, float pixelSize) const;

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> bitmap_;
  std::vector<uint32_t> codepoints_;  // sorted; glyphs_[i] draws codepoints_[i]
  std::vector<Glyph> glyphs_;
  size_t fallback_ = 0;  // the glyph of '?'
  float bakeHeight_ = kDefaultBakePixelHeight;
  float ascent_ = 0.0f;   // bake pixels above the baseline
  float descent_ = 0.0f;  // bake pixels below it (positive)
  float lineGap_ = 0.0f;
};

}  // namespace eng
