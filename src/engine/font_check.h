// The bounds walk a font passes before stb_truetype reads it. stb_truetype trusts the file: it
// reads wherever the font's tables, offsets and counts point, and asserts on layouts it does not
// handle. FontIsSafeToBake walks everything stb will read to bake the given characters (the table
// directory, the tables' fixed fields, the cmap lookups of those characters, their metrics and
// outlines, and the components of composite glyphs) and refuses the font when any of it lies
// outside the data, or when an outline would overflow what stb builds for it.
//
//   if (!eng::FontIsSafeToBake(data, stbtt_GetFontOffsetForIndex(data.data(), 0), codepoints))
//     return nullptr;   // never hand this font to stb
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// True when stb_truetype may read the font that starts at `fontOffset` of `data` (a negative
// offset is refused) to bake every character of `codepoints`.
bool FontIsSafeToBake(const std::vector<unsigned char>& data, int fontOffset,
                      const std::vector<uint32_t>& codepoints);

}  // namespace eng
