// Fonts: any bytes as a TrueType file. A damaged font gives no atlas; one that bakes must lay
// out text (every glyph, broken UTF-8, several lines) with atlas coordinates inside the atlas.
#include <string>
#include <vector>

#include "engine/font_atlas.h"
#include "engine/log.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::LogCapture quiet;
  std::unique_ptr<eng::FontAtlas> atlas =
      eng::FontAtlas::LoadFromMemory(std::vector<unsigned char>(data, data + size), "fuzz.ttf", 24.0f);
  if (!atlas) return 0;
  FUZZ_CHECK(atlas->width() > 0 && atlas->height() > 0);
  FUZZ_CHECK(atlas->bitmap().size() ==
             static_cast<size_t>(atlas->width()) * static_cast<size_t>(atlas->height()));

  std::string text;
  for (int c = 32; c < 127; ++c) text += static_cast<char>(c);
  text += "\n\xc3\xa9\xc3\xbf\xe2\x82\xac\xff\r\n";
  for (const eng::GlyphQuad& q :
       atlas->Layout(text, 32.0f, eng::Rect{{0.0f, 0.0f}, {400.0f, 200.0f}}, eng::TextAlign::Center)) {
    FUZZ_CHECK(q.uvMin.x >= 0.0f && q.uvMin.y >= 0.0f && q.uvMax.x <= 1.0f && q.uvMax.y <= 1.0f);
  }
  atlas->Measure(text, 32.0f);
  return 0;
}
