/*
 * Decodes UTF-8 one codepoint at a time, moving on at least one byte per call so loops end;
 * callers must keep i below the text's size.
 */
#include "engine/utf8_lines.h"

#include <algorithm>

namespace eng {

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
      // Skips just the lead, so C3 41 gives U+FFFD and then 'A'.
      ++i;
      return 0xFFFD;
    }
    // C3 A9: 3 << 6 | 0x29 = 0xE9.
    cp = (cp << 6) | (c & 0x3Fu);
  }
  i += length;
  return cp;
}

size_t LineCount(std::string_view text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace eng
