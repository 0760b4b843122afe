#include "engine/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log.h"

namespace eng {
namespace {
constexpr int kAsciiFirst = 32;
constexpr int kAsciiCount = 95;    // 32..126
constexpr int kLatin1First = 160;
constexpr int kLatin1Count = 96;   // 160..255

uint32_t ReadBig32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// stb_truetype trusts the file's table directory; a truncated or damaged file would make it
// read past the end. Every table the directory lists must lie inside the data.
bool TableDirectoryInBounds(const std::vector<unsigned char>& data, int fontOffset) {
  if (fontOffset < 0) return false;
  const size_t size = data.size();
  const size_t start = static_cast<size_t>(fontOffset);
  if (start > size || size - start < 12) return false;
  const size_t tables = (size_t{data[start + 4]} << 8) | data[start + 5];
  if (tables == 0 || (size - start - 12) / 16 < tables) return false;
  for (size_t i = 0; i < tables; ++i) {
    const unsigned char* record = data.data() + start + 12 + 16 * i;
    const uint32_t offset = ReadBig32(record + 8);
    const uint32_t length = ReadBig32(record + 12);
    if (offset > size || length > size - offset) return false;
  }
  return true;
}

// Decodes one UTF-8 sequence at text[i] and moves i past it; a malformed byte gives U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = 1;
  uint32_t cp = lead;
  if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07u;
  } else if (lead >= 0xE0) {
    length = lead <= 0xEF ? 3 : 0;
    cp = lead & 0x0Fu;
  } else if (lead >= 0xC2) {
    length = 2;
    cp = lead & 0x1Fu;
  } else if (lead >= 0x80) {
    length = 0;  // a continuation byte or an overlong lead
  }
  if (length == 0 || i + length > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (size_t k = 1; k < length; ++k) {
    const unsigned char c = byte(i + k);
    if ((c & 0xC0u) != 0x80u) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3Fu);
  }
  i += length;
  return cp;
}

template <class F>
void ForEachLine(std::string_view text, F&& f) {
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

size_t LineCount(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1; }

bool UsableSize(float pixelSize) { return std::isfinite(pixelSize) && pixelSize > 0.0f; }
}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::LoadFromFile(const std::string& path, float bakePixelHeight) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    LogError("font '" + path + "' cannot be opened; text will not be drawn");
    return nullptr;
  }
  std::vector<unsigned char> data;
  unsigned char chunk[1 << 14];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) data.insert(data.end(), chunk, chunk + n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    LogError("font '" + path + "' cannot be read; text will not be drawn");
    return nullptr;
  }
  return LoadFromMemory(std::move(data), path, bakePixelHeight);
}

std::unique_ptr<FontAtlas> FontAtlas::LoadFromMemory(std::vector<unsigned char> fontData, const std::string& name,
                                                     float bakePixelHeight) {
  if (!UsableSize(bakePixelHeight) || bakePixelHeight > 256.0f) {
    LogError("font '" + name + "': bake height " + std::to_string(bakePixelHeight) + " is unusable, using " +
             std::to_string(kDefaultBakePixelHeight));
    bakePixelHeight = kDefaultBakePixelHeight;
  }
  const int offset = fontData.size() >= 12 ? stbtt_GetFontOffsetForIndex(fontData.data(), 0) : -1;
  stbtt_fontinfo info;
  if (!TableDirectoryInBounds(fontData, offset) || !stbtt_InitFont(&info, fontData.data(), offset)) {
    LogError("font '" + name + "' is not a usable TrueType font; text will not be drawn");
    return nullptr;
  }

  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  atlas->bakeHeight_ = bakePixelHeight;
  std::vector<stbtt_packedchar> packed(kAsciiCount + kLatin1Count);
  stbtt_pack_range ranges[2] = {};
  ranges[0].font_size = bakePixelHeight;
  ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
  ranges[0].num_chars = kAsciiCount;
  ranges[0].chardata_for_range = packed.data();
  ranges[1].font_size = bakePixelHeight;
  ranges[1].first_unicode_codepoint_in_range = kLatin1First;
  ranges[1].num_chars = kLatin1Count;
  ranges[1].chardata_for_range = packed.data() + kAsciiCount;

  // The smallest of these sizes that holds every glyph.
  static constexpr int kSizes[][2] = {{256, 256}, {512, 256}, {512, 512}, {1024, 512}, {1024, 1024}, {2048, 2048}};
  bool packedAll = false;
  for (const auto& size : kSizes) {
    atlas->width_ = size[0];
    atlas->height_ = size[1];
    atlas->bitmap_.assign(static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]), 0);
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, atlas->bitmap_.data(), size[0], size[1], 0, 1, nullptr)) break;
    stbtt_PackSetOversampling(&context, 1, 1);
    packedAll = stbtt_PackFontRanges(&context, fontData.data(), 0, ranges, 2) != 0;
    stbtt_PackEnd(&context);
    if (packedAll) break;
  }
  if (!packedAll) {
    LogError("font '" + name + "': glyphs do not fit an atlas; text will not be drawn");
    return nullptr;
  }

  const float w = static_cast<float>(atlas->width_);
  const float h = static_cast<float>(atlas->height_);
  atlas->glyphs_.reserve(packed.size());
  for (const stbtt_packedchar& p : packed) {
    Glyph g;
    g.offsetMin = {p.xoff, p.yoff};
    g.offsetMax = {p.xoff2, p.yoff2};
    g.uvMin = {static_cast<float>(p.x0) / w, static_cast<float>(p.y0) / h};
    g.uvMax = {static_cast<float>(p.x1) / w, static_cast<float>(p.y1) / h};
    g.advance = p.xadvance;
    atlas->glyphs_.push_back(g);
  }
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  const float scale = stbtt_ScaleForPixelHeight(&info, bakePixelHeight);
  atlas->ascent_ = static_cast<float>(ascent) * scale;
  atlas->descent_ = static_cast<float>(-descent) * scale;
  atlas->lineGap_ = static_cast<float>(lineGap) * scale;
  return atlas;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(uint32_t cp) const {
  if (cp >= kAsciiFirst && cp < kAsciiFirst + kAsciiCount) return glyphs_[cp - kAsciiFirst];
  if (cp >= kLatin1First && cp < kLatin1First + kLatin1Count) return glyphs_[kAsciiCount + (cp - kLatin1First)];
  return glyphs_['?' - kAsciiFirst];
}

float FontAtlas::LineWidth(std::string_view line, float scale) const {
  float width = 0.0f;
  for (size_t i = 0; i < line.size();) {
    const uint32_t cp = NextCodepoint(line, i);
    if (cp != '\r') width += GlyphFor(cp).advance * scale;
  }
  return width;
}

float FontAtlas::LineHeight(float pixelSize) const {
  if (!UsableSize(pixelSize)) return 0.0f;
  return (ascent_ + descent_ + lineGap_) * pixelSize / bakeHeight_;
}

glm::vec2 FontAtlas::Measure(std::string_view text, float pixelSize) const {
  if (!UsableSize(pixelSize)) return glm::vec2(0.0f);
  const float scale = pixelSize / bakeHeight_;
  float widest = 0.0f;
  ForEachLine(text, [&](std::string_view line) { widest = std::max(widest, LineWidth(line, scale)); });
  const float lines = static_cast<float>(LineCount(text));
  return {widest, (lines - 1.0f) * LineHeight(pixelSize) + (ascent_ + descent_) * scale};
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, float pixelSize, Rect box, TextAlign align) const {
  std::vector<GlyphQuad> quads;
  if (!UsableSize(pixelSize) || text.empty()) return quads;
  const float scale = pixelSize / bakeHeight_;
  const float lineHeight = LineHeight(pixelSize);
  const glm::vec2 block = Measure(text, pixelSize);
  float baseline = box.center().y - block.y * 0.5f + ascent_ * scale;
  quads.reserve(text.size());
  ForEachLine(text, [&](std::string_view line) {
    const float lineWidth = LineWidth(line, scale);
    float pen = box.min.x;
    if (align == TextAlign::Center) pen = box.center().x - lineWidth * 0.5f;
    if (align == TextAlign::Right) pen = box.max.x - lineWidth;
    for (size_t i = 0; i < line.size();) {
      const uint32_t cp = NextCodepoint(line, i);
      if (cp == '\r') continue;
      const Glyph& g = GlyphFor(cp);
      if (g.offsetMax.x > g.offsetMin.x && g.offsetMax.y > g.offsetMin.y) {
        GlyphQuad q;
        q.rect.min = {pen + g.offsetMin.x * scale, baseline + g.offsetMin.y * scale};
        q.rect.max = {pen + g.offsetMax.x * scale, baseline + g.offsetMax.y * scale};
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        quads.push_back(q);
      }
      pen += g.advance * scale;
    }
    baseline += lineHeight;
  });
  return quads;
}

namespace {
struct DefaultFontState {
  std::string path = kDefaultFontPath;
  std::unique_ptr<FontAtlas> atlas;
  bool tried = false;
};
DefaultFontState& DefaultState() {
  static DefaultFontState state;
  return state;
}
}  // namespace

const FontAtlas* DefaultFont() {
  DefaultFontState& state = DefaultState();
  if (!state.tried) {
    state.tried = true;  // one attempt: a missing font logs once, not every frame
    state.atlas = FontAtlas::LoadFromFile(state.path);
  }
  return state.atlas.get();
}

void SetDefaultFontPath(std::string path) {
  DefaultFontState& state = DefaultState();
  state.path = std::move(path);
  state.atlas.reset();
  state.tried = false;
}

}  // namespace eng
