/*
 * Breaks UTF-8 text into lines and finds a size at which it fits a box. LayOutText either shrinks
 * the text as it stands or wraps it through WrapText, which hands each '\n'-separated piece to
 * WrapLine, and measures again after each reduction. Line breaks depend on the measured width, so
 * they hold only for the pixel size they were made at. The stored text scale is not read by the
 * layout functions.
 */
#include "engine/text.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
float g_textScale = 1.0f;

// Needs i < text.size(). A sequence cut off by the end of the text is read as a single byte, so
// nothing past the end is touched.
uint32_t DecodeAt(std::string_view text, size_t i, size_t& length) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (i + length > text.size()) length = 1;
  uint32_t cp = length == 1   ? lead
                : length == 2 ? (lead & 0x1Fu)
                : length == 3 ? (lead & 0x0Fu)
                              : (lead & 0x07u);
  // Each continuation byte adds six bits: E3 81 82 starts as 3, becomes 0xC1, then 0x3042.
  for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
  return cp;
}

// Kana and Han: a line may break between any two of them (Hangul breaks at spaces).
bool BreaksAround(uint32_t cp) {
  return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF);
}
// Marks that never start a line.
bool ClosesLine(uint32_t cp) {
  for (uint32_t c :
       {0x3001u, 0x3002u, 0xFF0Cu,       0xFF01u,       0xFF1Fu,       0xFF09u,       0x300Du,      0x300Fu,
        0x30FCu, 0xFF1Au, 0x3063u,       0x30C3u,       0x3083u,       0x3085u,       0x3087u,      0x30E3u,
        0x30E5u, 0x30E7u, uint32_t{'!'}, uint32_t{'?'}, uint32_t{'.'}, uint32_t{','}, uint32_t{')'}}) {
    if (cp == c) return true;
  }
  return false;
}

// Greedy: characters are added until the line measures too wide, then it is cut at the latest
// allowed place.
std::string WrapLine(const FontAtlas& font, std::string_view line, float pixels, float width) {
  std::string out;
  size_t lineStart = 0;                       // in `line`, where the line being filled starts
  size_t lastBreak = std::string_view::npos;  // the latest place it may break (before this byte)
  bool breakIsSpace = false;
  for (size_t i = 0; i < line.size();) {
    size_t length = 1;
    const uint32_t cp = DecodeAt(line, i, length);
    if (i > lineStart) {
      size_t prevLength = 1;
      // Steps back over continuation bytes (10xxxxxx) to the start of the previous character.
      size_t p = i - 1;
      while (p > lineStart && (static_cast<unsigned char>(line[p]) & 0xC0u) == 0x80u) --p;
      const uint32_t prev = DecodeAt(line, p, prevLength);
      if (prev == ' ') {
        lastBreak = i;
        breakIsSpace = true;
      } else if ((BreaksAround(cp) || BreaksAround(prev)) && !ClosesLine(cp) && cp != ' ') {
        lastBreak = i;
        breakIsSpace = false;
      }
    }
    const std::string_view filled = line.substr(lineStart, i + length - lineStart);
    // Without a place to break, a long word runs past the width; LayOutText then shrinks it.
    if (font.Measure(filled, pixels).x > width && lastBreak != std::string_view::npos &&
        lastBreak > lineStart) {
      std::string_view head = line.substr(lineStart, lastBreak - lineStart);
      if (breakIsSpace) {
        while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
      }
      out.append(head);
      out += '\n';
      lineStart = lastBreak;
      // No place is lost by clearing this: it was the latest, so none lies between it and `i`.
      lastBreak = std::string_view::npos;
      continue;  // measure this character again on the new line
    }
    i += length;
  }
  out.append(line.substr(lineStart));
  return out;
}
}  // namespace

float TextScale() {
  return g_textScale;
}
void SetTextScale(float scale) {
  // Out of range falls back to 1 rather than to the nearest limit: 3.5 gives 1, not 3.
  g_textScale = std::isfinite(scale) && scale >= 0.5f && scale <= 3.0f ? scale : 1.0f;
}

// The tighter side decides: text of 200 x 50 at 40 pixels in a box of 100 x 40 has ratios 0.5 and
// 0.8, so it gets 20.
float FitTextPixels(const FontAtlas& font, std::string_view text, float pixels, glm::vec2 box) {
  const glm::vec2 size = font.Measure(text, pixels);
  float fit = 1.0f;
  // A hair of slack: a text measured exactly at its box's width fits.
  if (size.x > box.x + 0.01f && size.x > 0.0f) fit = std::min(fit, box.x / size.x);
  if (size.y > box.y + 0.01f && size.y > 0.0f) fit = std::min(fit, box.y / size.y);
  return pixels * std::max(fit, 0.0f);
}

std::string WrapText(const FontAtlas& font, std::string_view text, float pixels, float width) {
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    out += WrapLine(font,
                    text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
                    pixels, width);
    if (end == std::string_view::npos) return out;
    out += '\n';
    start = end + 1;
  }
}

LaidText LayOutText(const FontAtlas& font, const Text& text, float pixels, glm::vec2 box) {
  if (!text.wrap) return {text.text, FitTextPixels(font, text.text, pixels, box)};
  // Wrapped at the size asked for; while the lines are too many for the box, a little smaller.
  float size = pixels;
  // Each size is wrapped afresh, since smaller text puts more on a line. Eight reductions reach
  // about 0.61 of the size asked for; after that the lines are kept and only scaled.
  for (int step = 0; step < 8; ++step) {
    std::string lines = WrapText(font, text.text, size, box.x);
    const glm::vec2 measured = font.Measure(lines, size);
    if (measured.y <= box.y + 0.01f && measured.x <= box.x + 0.01f) return {std::move(lines), size};
    size *= 0.94f;
  }
  std::string lines = WrapText(font, text.text, size, box.x);
  const float fitted = FitTextPixels(font, lines, size, box);
  return {std::move(lines), fitted};
}

}  // namespace eng
