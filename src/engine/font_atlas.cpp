/*
 * Turns a stack of fonts into one packed coverage bitmap and a sorted glyph table, then measures
 * and places text from that table. The loaders end in LoadStack, which checks the fonts, gives
 * each character to one of them, packs the glyphs and stores all metrics in bake pixels. Measure
 * and Layout then scale those metrics by pixelSize / bakeHeight_. Both use LineWidth and
 * BlockHeight, so measured and drawn text agree.
 */
#include "engine/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/content_file.h"
#include "engine/font_check.h"
#include "engine/log.h"
#include "engine/utf8_lines.h"

namespace eng {
namespace {
constexpr int kAsciiFirst = 32;
constexpr int kAsciiCount = 95;  // 32..126
constexpr int kLatin1First = 160;
constexpr int kLatin1Count = 96;  // 160..255
// DejaVu Sans: 2048 units to the em, 1901 above the baseline and 483 below.
constexpr float kEmPerTextHeight = 2048.0f / (1901.0f + 483.0f);

bool UsableSize(float pixelSize) {
  return std::isfinite(pixelSize) && pixelSize > 0.0f;
}

// False, with an error that ends in `consequence`, when the file cannot be read.
bool ReadFontFile(const std::string& path, std::vector<unsigned char>& data, const char* consequence) {
  // ReadWholeFile answers with the reason for a failure; an empty string means the bytes are in
  // data.
  const std::string why = ReadWholeFile(path, FontAtlas::kMaxFontFileBytes, data);
  if (why.empty()) return true;
  LogError("font " + QuoteForLog(path) + " cannot be read (" + why + ")" + consequence);
  return false;
}
}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::LoadFromFile(const std::string& path, float bakePixelHeight) {
  std::vector<unsigned char> data;
  if (!ReadFontFile(path, data, "; text will not be drawn")) return nullptr;
  return LoadFromMemory(std::move(data), path, bakePixelHeight);
}

std::unique_ptr<FontAtlas> FontAtlas::LoadFromMemory(std::vector<unsigned char> fontData,
                                                     const std::string& name, float bakePixelHeight) {
  // A stack of one with no extra characters, so a single font passes the same checks as a longer
  // stack.
  std::vector<FontSource> fonts;
  fonts.push_back({std::move(fontData), name});
  return LoadStack(std::move(fonts), {}, bakePixelHeight);
}

std::unique_ptr<FontAtlas> FontAtlas::LoadFiles(const std::vector<std::string>& paths,
                                                const std::vector<uint32_t>& codepoints,
                                                float bakePixelHeight) {
  std::vector<FontSource> fonts;
  for (const std::string& path : paths) {
    std::vector<unsigned char> data;
    if (!ReadFontFile(path, data, "")) {
      // Only the first path can fail while the list is still empty, since its failure returns
      // here. So fonts.front() is always paths[0], whose em size and line metrics shape the atlas.
      if (fonts.empty()) {
        LogError("the first font of the stack is missing; text will not be drawn");
        return nullptr;
      }
      continue;
    }
    fonts.push_back({std::move(data), path});
  }
  return LoadStack(std::move(fonts), codepoints, bakePixelHeight);
}

std::unique_ptr<FontAtlas> FontAtlas::LoadStack(std::vector<FontSource> fonts,
                                                const std::vector<uint32_t>& codepoints,
                                                float bakePixelHeight) {
  if (fonts.empty()) return nullptr;
  const std::string& name = fonts.front().name;
  // A height of 0, NaN or 300 becomes 64 and the load goes on.
  if (!UsableSize(bakePixelHeight) || bakePixelHeight > 256.0f) {
    LogError("font " + QuoteForLog(name) + ": bake height " + std::to_string(bakePixelHeight) +
             " is unusable, using " + std::to_string(kDefaultBakePixelHeight));
    bakePixelHeight = kDefaultBakePixelHeight;
  }
  // Printable ASCII and Latin-1 always, then what the caller asks for; sorted, each once.
  std::vector<uint32_t> wanted;
  for (int i = 0; i < kAsciiCount; ++i) wanted.push_back(static_cast<uint32_t>(kAsciiFirst + i));
  for (int i = 0; i < kLatin1Count; ++i) wanted.push_back(static_cast<uint32_t>(kLatin1First + i));
  for (uint32_t cp : codepoints) {
    // Control characters below the space, surrogates and values past the end of Unicode are
    // dropped; what is left fits the int that stb takes.
    if (cp >= 0x20 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) wanted.push_back(cp);
  }
  std::sort(wanted.begin(), wanted.end());
  // unique removes only equal neighbours, so the sort must come first. A character the caller
  // names that Latin-1 already covers would otherwise be baked twice.
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

  // Each font is checked for every character before stb reads it; a damaged fallback is left
  // out, a damaged first font leaves no atlas.
  std::vector<stbtt_fontinfo> infos(fonts.size());
  std::vector<bool> usable(fonts.size(), false);
  for (size_t f = 0; f < fonts.size(); ++f) {
    std::vector<unsigned char>& data = fonts[f].data;
    // A font collection's header is 16 bytes; stb reads them before it knows what it has.
    const int offset = data.size() >= 16 ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
    // The check must run before stbtt_InitFont, which does no bounds checks of its own; it also
    // refuses the offset -1. infos keeps pointers into data, so the font bytes must stay in place
    // until packing and metrics are done.
    usable[f] = FontIsSafeToBake(data, offset, wanted) && stbtt_InitFont(&infos[f], data.data(), offset);
    if (!usable[f]) {
      LogError("font " + QuoteForLog(fonts[f].name) + " is not a usable TrueType font" +
               (f == 0 ? std::string("; text will not be drawn") : std::string("; left out")));
      if (f == 0) return nullptr;
    }
  }

  // Each character from the first font that has it; one the stack lacks draws as '?'.
  std::vector<std::vector<int>> perFont(fonts.size());
  size_t baked = 0;
  for (uint32_t cp : wanted) {
    for (size_t f = 0; f < fonts.size(); ++f) {
      // Glyph 0 is the font's missing-glyph shape, so it counts as not having the character. The
      // break leaves each character with one font: an 'A' in fonts 0 and 1 is baked from font 0.
      if (usable[f] && stbtt_FindGlyphIndex(&infos[f], static_cast<int>(cp)) != 0) {
        perFont[f].push_back(static_cast<int>(cp));
        ++baked;
        break;
      }
    }
  }
  // Past this point there is at least one glyph, which GlyphFor needs for its fallback.
  if (perFont[0].empty()) {
    LogError("font " + QuoteForLog(name) + " has none of the characters asked for; text will not be drawn");
    return nullptr;
  }

  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  atlas->bakeHeight_ = bakePixelHeight;
  // Every font of the stack is drawn at one em size: the em of a text `bakePixelHeight` high in
  // the interface's proportions (an em of kEmPerTextHeight of the height, those of the Latin
  // and Cyrillic cuts), so a line of Japanese is as large to the eye as a line of French at
  // the same font size, however tall the fonts' own ascenders and descenders are.
  const auto unitsPerEm = [&](size_t f) {
    // Bytes 18 and 19 of the head table are the units per em, high byte first: 0x08 0x00 is 2048.
    const unsigned char* head = fonts[f].data.data() + infos[f].head;  // the check saw 54 bytes of it
    return static_cast<float>((head[18] << 8) | head[19]);
  };
  // The second limit holds back a first font that is tall for its em, so that its ascender and
  // descender together take at most 1.25 times the bake height. At 64, DejaVu's proportions give
  // about 55 pixels by the first limit; a font 1.6 em tall gets 64 / 1.6 * 1.25 = 50 by the
  // second.
  const float emPixels =
      std::min(bakePixelHeight * kEmPerTextHeight,
               stbtt_ScaleForPixelHeight(&infos[0], bakePixelHeight) * unitsPerEm(0) * 1.25f);
  const float primaryScale = emPixels / unitsPerEm(0);
  std::vector<std::vector<stbtt_packedchar>> packed(fonts.size());
  std::vector<stbtt_pack_range> ranges(fonts.size());
  for (size_t f = 0; f < fonts.size(); ++f) {
    packed[f].resize(perFont[f].size());
    ranges[f] = {};
    // STBTT_POINT_SIZE negates the size, which tells stb to scale by the em instead of by ascender
    // to descender.
    ranges[f].font_size = STBTT_POINT_SIZE(emPixels);
    // The range points into perFont and packed, so neither may be resized before packing ends.
    ranges[f].array_of_unicode_codepoints = perFont[f].data();
    ranges[f].num_chars = static_cast<int>(perFont[f].size());
    ranges[f].chardata_for_range = packed[f].data();
  }

  // The smallest of these sizes that holds every glyph.
  static constexpr int kSizes[][2] = {{256, 256},   {512, 256},   {512, 512},  {1024, 512},
                                      {1024, 1024}, {2048, 1024}, {2048, 2048}};
  bool packedAll = false;
  for (const auto& size : kSizes) {
    atlas->width_ = size[0];
    atlas->height_ = size[1];
    // Each try starts from a cleared bitmap, since a failed one may have drawn some of its glyphs.
    atlas->bitmap_.assign(static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]), 0);
    stbtt_pack_context context;
    // Stride 0 means tightly packed rows, and the padding of 1 keeps neighbouring glyphs apart
    // when the texture is filtered. On failure packedAll is still false, because the loop comes
    // round again only after a try that did not fit.
    if (!stbtt_PackBegin(&context, atlas->bitmap_.data(), size[0], size[1], 0, 1, nullptr)) break;
    stbtt_PackSetOversampling(&context, 1, 1);
    packedAll = true;
    for (size_t f = 0; f < fonts.size() && packedAll; ++f) {
      // Fonts that were left out, or that add no character, have an empty range.
      if (ranges[f].num_chars == 0) continue;
      packedAll = stbtt_PackFontRanges(&context, fonts[f].data.data(), 0, &ranges[f], 1) != 0;
    }
    // Frees the packer's memory, so it runs whether or not the glyphs fitted.
    stbtt_PackEnd(&context);
    if (packedAll) break;
  }
  if (!packedAll) {
    LogError("font " + QuoteForLog(name) + ": glyphs do not fit an atlas; text will not be drawn");
    return nullptr;
  }

  const float w = static_cast<float>(atlas->width_);
  const float h = static_cast<float>(atlas->height_);
  std::vector<std::pair<uint32_t, Glyph>> glyphs;
  glyphs.reserve(baked);
  for (size_t f = 0; f < fonts.size(); ++f) {
    for (size_t k = 0; k < packed[f].size(); ++k) {
      const stbtt_packedchar& p = packed[f][k];
      Glyph g;
      // Offsets are relative to the pen with y down, so yoff is negative for the part of a glyph
      // above the baseline.
      g.offsetMin = {p.xoff, p.yoff};
      g.offsetMax = {p.xoff2, p.yoff2};
      // Bitmap pixels become 0..1 coordinates: x0 = 128 in an atlas 512 wide gives 0.25.
      g.uvMin = {static_cast<float>(p.x0) / w, static_cast<float>(p.y0) / h};
      g.uvMax = {static_cast<float>(p.x1) / w, static_cast<float>(p.y1) / h};
      g.advance = p.xadvance;
      glyphs.emplace_back(static_cast<uint32_t>(perFont[f][k]), g);
    }
  }
  // The glyphs were gathered font by font; Has and GlyphFor search by halves and need them in code
  // point order.
  std::sort(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [cp, g] : glyphs) {
    atlas->codepoints_.push_back(cp);
    atlas->glyphs_.push_back(g);
  }
  // When no font of the stack has '?', the first glyph stands in for missing characters.
  const auto question = std::lower_bound(atlas->codepoints_.begin(), atlas->codepoints_.end(), uint32_t{'?'});
  atlas->fallback_ = question != atlas->codepoints_.end() && *question == '?'
                         ? static_cast<size_t>(question - atlas->codepoints_.begin())
                         : 0;
  int ascent = 0, descent = 0, lineGap = 0;
  // The first font alone sets the line metrics. stb gives the descent as a negative number, hence
  // the sign change below.
  stbtt_GetFontVMetrics(&infos[0], &ascent, &descent, &lineGap);
  atlas->ascent_ = static_cast<float>(ascent) * primaryScale;
  atlas->descent_ = static_cast<float>(-descent) * primaryScale;
  atlas->lineGap_ = static_cast<float>(lineGap) * primaryScale;
  return atlas;
}

bool FontAtlas::Has(uint32_t codepoint) const {
  return std::binary_search(codepoints_.begin(), codepoints_.end(), codepoint);
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(uint32_t cp) const {
  const auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), cp);
  if (it != codepoints_.end() && *it == cp) return glyphs_[static_cast<size_t>(it - codepoints_.begin())];
  return glyphs_[fallback_];
}

float FontAtlas::LineWidth(std::string_view line, float scale) const {
  float width = 0.0f;
  for (size_t i = 0; i < line.size();) {
    // NextCodepoint moves i past the character it reads, so the loop has no step of its own.
    const uint32_t cp = NextCodepoint(line, i);
    // Layout skips '\r' as well; if only one of them did, aligned lines with CRLF endings would
    // shift.
    if (cp != '\r') width += GlyphFor(cp).advance * scale;
  }
  return width;
}

float FontAtlas::LineHeight(float pixelSize) const {
  if (!UsableSize(pixelSize)) return 0.0f;
  // With 51 above, 13 below and a gap of 6 at bake height 64, size 32 gives 70 * 32 / 64 = 35.
  return (ascent_ + descent_ + lineGap_) * pixelSize / bakeHeight_;
}

glm::vec2 FontAtlas::Measure(std::string_view text, float pixelSize) const {
  if (!UsableSize(pixelSize)) return glm::vec2(0.0f);
  const float scale = pixelSize / bakeHeight_;
  float widest = 0.0f;
  ForEachLine(text, [&](std::string_view line) { widest = std::max(widest, LineWidth(line, scale)); });
  return {widest, BlockHeight(LineCount(text), pixelSize)};
}

float FontAtlas::BlockHeight(size_t lines, float pixelSize) const {
  const float scale = pixelSize / bakeHeight_;
  // The gap counts between lines but not after the last: in the same example three lines take 2 *
  // 35 + 32 = 102.
  return (static_cast<float>(lines) - 1.0f) * LineHeight(pixelSize) + (ascent_ + descent_) * scale;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, float pixelSize, Rect box,
                                         TextAlign align) const {
  std::vector<GlyphQuad> quads;
  if (!UsableSize(pixelSize) || text.empty()) return quads;
  const float scale = pixelSize / bakeHeight_;
  // The block's top lies half its height above the box centre, and the first baseline ascent_ *
  // scale below that. A block 64 high centred on y = 100, with a scaled ascent of 25.5, starts at
  // 100 - 32 + 25.5 = 93.5.
  const float lineHeight = LineHeight(pixelSize);
  // Only the block's height places it: each line's width is taken once, where it is aligned.
  float baseline = box.center().y - BlockHeight(LineCount(text), pixelSize) * 0.5f + ascent_ * scale;
  // A character takes at least one byte, so this is room enough for one quad each.
  quads.reserve(text.size());
  ForEachLine(text, [&](std::string_view line) {
    const float lineWidth = LineWidth(line, scale);
    float pen = box.min.x;
    // A line wider than the box starts left of it: width 300 centred on x = 100 puts the pen at
    // -50.
    if (align == TextAlign::Center) pen = box.center().x - lineWidth * 0.5f;
    if (align == TextAlign::Right) pen = box.max.x - lineWidth;
    for (size_t i = 0; i < line.size();) {
      const uint32_t cp = NextCodepoint(line, i);
      if (cp == '\r') continue;
      const Glyph& g = GlyphFor(cp);
      // A space has no area and gives no quad, but the pen still advances below.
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
    // Runs for empty lines too, so a blank line keeps its height.
    baseline += lineHeight;
  });
  return quads;
}

}  // namespace eng
