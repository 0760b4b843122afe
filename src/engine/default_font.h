// The font the interface draws with: one atlas for the whole process, loaded on first use from
// the paths set last (the system's DejaVu Sans until a language or the web build sets others),
// and loaded once however often it is asked for, so a missing font logs one error, not one a
// frame.
//
//   eng::SetDefaultFonts(scriptCutThenFallbacks, catalogueCodepoints);  // when the language changes
//   if (const eng::FontAtlas* font = eng::DefaultFont()) ...   // valid until the fonts are set anew
//
// Not for more than one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FontAtlas;

// The font the UI draws with, loaded on first use; nullptr when its first font is unusable.
const FontAtlas* DefaultFont();
// Where DefaultFont() loads from (the web build points it at its packaged copy). The current
// atlas is dropped (earlier DefaultFont() pointers become invalid); the next call loads anew.
void SetDefaultFontPath(std::string path);
// The same for a stack of fonts and the characters to bake beyond ASCII and Latin-1 (the
// language in use sets its script's cuts and its catalogue's characters).
void SetDefaultFonts(std::vector<std::string> paths, std::vector<uint32_t> codepoints);
// Goes up whenever the default font is set anew: a renderer that uploaded the atlas uploads again.
uint64_t DefaultFontGeneration();
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace eng
