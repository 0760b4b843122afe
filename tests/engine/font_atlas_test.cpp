// The font atlas: baking the default font, laying out text, and refusing unusable font files.
#include "engine/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/log.h"

namespace {

// Hands back a reference, so callers never test for null. ADD_FAILURE only records the failure and
// carries on; without the abort, the return would dereference a null pointer.
const eng::FontAtlas& Font() {
  const eng::FontAtlas* font = eng::DefaultFont();
  if (!font) {
    ADD_FAILURE() << "the default font did not load";
    std::abort();
  }
  return *font;
}

// The horizontal extent of all quads.
std::pair<float, float> SpanX(const std::vector<eng::GlyphQuad>& quads) {
  // The limits start reversed, so the first quad replaces both. An empty list comes back as (1e9,
  // -1e9), so callers check the number of quads first.
  float lo = 1e9f, hi = -1e9f;
  for (const eng::GlyphQuad& q : quads) {
    lo = std::min(lo, q.rect.min.x);
    hi = std::max(hi, q.rect.max.x);
  }
  return {lo, hi};
}

TEST(FontAtlas, DefaultFontBakesPrintableGlyphsIntoOneChannel) {
  const eng::FontAtlas& font = Font();
  // A zero width has to stop here: with an empty bitmap the size check below would hold as 0 == 0.
  ASSERT_GT(font.width(), 0);
  ASSERT_EQ(font.bitmap().size(), static_cast<size_t>(font.width()) * static_cast<size_t>(font.height()));
  // A pixel counts as inked above 128, half coverage. The bar is one pixel in fifty: a 512 by 512
  // bitmap, for example, would need more than 5242 inked pixels.
  const size_t inked = static_cast<size_t>(
      std::count_if(font.bitmap().begin(), font.bitmap().end(), [](uint8_t v) { return v > 128; }));
  EXPECT_GT(inked, font.bitmap().size() / 50) << "glyphs were rendered into the atlas";

  // Each glyph's quad samples its own part of the atlas, inside the bitmap.
  const auto quads = font.Layout("Aé", 64.0f, {{0, 0}, {400, 100}}, eng::TextAlign::Left);
  // In UTF-8 the "é" takes two bytes, so two quads from three bytes show that layout goes by
  // characters. The assert also guards the indexing below.
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_NE(quads[0].uvMin, quads[1].uvMin);
  for (const eng::GlyphQuad& q : quads) {
    EXPECT_GE(q.uvMin.x, 0.0f);
    EXPECT_LE(q.uvMax.y, 1.0f);
    EXPECT_LT(q.uvMin.x, q.uvMax.x);
  }
}

TEST(FontAtlas, AdvanceGrowsWithTheTextAndScalesWithTheSize) {
  const eng::FontAtlas& font = Font();
  const float a = font.Measure("A", 40.0f).x;
  const float ab = font.Measure("AB", 40.0f).x;
  const float abc = font.Measure("ABC", 40.0f).x;
  EXPECT_GT(a, 0.0f);
  EXPECT_GT(ab, a);
  EXPECT_GT(abc, ab);
  // Doubling the size must double the width: if "ABC" measured 70 at size 40, it must measure 140
  // at 80, within a thousandth.
  EXPECT_NEAR(font.Measure("ABC", 80.0f).x, 2.0f * abc, 1e-3f);
  // The comparison is with "AB", which has the same two letters, so the extra width can come only
  // from the space.
  EXPECT_GT(font.Measure("A B", 40.0f).x, ab) << "a space advances without a quad";
  // Three characters give two quads, so a quad's index is not its character's index.
  EXPECT_EQ(font.Layout("A B", 40.0f, {{0, 0}, {400, 100}}, eng::TextAlign::Left).size(), 2u);
}

TEST(FontAtlas, LinesAlignInTheBoxAndStackDownwards) {
  const eng::FontAtlas& font = Font();
  const eng::Rect box{{100, 200}, {700, 400}};
  const float width = font.Measure("Fold", 50.0f).x;
  struct Case {
    eng::TextAlign align;
    float expectedPenStart;
  };
  // The box runs from x = 100 to 700 with its middle at 400. For a text 90 wide, the pen would
  // start at 100, 355 or 610.
  for (const Case& c : {Case{eng::TextAlign::Left, 100.0f}, Case{eng::TextAlign::Center, 400.0f - width / 2},
                        Case{eng::TextAlign::Right, 700.0f - width}}) {
    SCOPED_TRACE(static_cast<int>(c.align));
    const auto quads = font.Layout("Fold", 50.0f, box, c.align);
    ASSERT_EQ(quads.size(), 4u);
    const auto [lo, hi] = SpanX(quads);
    // Glyph ink starts a few pixels after the pen and ends a few before the advance.
    EXPECT_NEAR(lo, c.expectedPenStart, 6.0f);
    EXPECT_NEAR(hi, c.expectedPenStart + width, 6.0f);
  }

  // Every line is the same letter, so the glyph's own offset from the pen cancels out and the
  // differences below are pure line spacing.
  const auto one = font.Layout("H", 50.0f, box, eng::TextAlign::Left);
  const auto two = font.Layout("H\nH", 50.0f, box, eng::TextAlign::Left);
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(two[1].rect.min.y - two[0].rect.min.y, font.LineHeight(50.0f), 1e-3f);
  EXPECT_NEAR(two[0].rect.min.x, two[1].rect.min.x, 1e-3f) << "each line starts at the left edge";
  // The block of lines is centred on the box: one line sits where the middle of two does.
  EXPECT_NEAR((two[0].rect.min.y + two[1].rect.min.y) / 2, one[0].rect.min.y, 1e-3f);
  // Only the difference is checked: a second line adds exactly one line height, whatever height a
  // single line measures.
  EXPECT_NEAR(font.Measure("H\nH", 50.0f).y - font.Measure("H", 50.0f).y, font.LineHeight(50.0f), 1e-3f);
}

TEST(FontAtlas, CharactersOutsideTheAtlasAndBrokenUtf8DrawAsQuestionMarks) {
  const eng::FontAtlas& font = Font();
  const eng::Rect box{{0, 0}, {400, 100}};
  const auto question = font.Layout("?", 40.0f, box, eng::TextAlign::Left);
  ASSERT_EQ(question.size(), 1u);
  // The byte FF never occurs in UTF-8, C3 lacks its continuation byte, and E2 82 is a three-byte
  // sequence cut after two. The number of marks drawn for a bad sequence is left open; there must
  // be at least one.
  for (const char* text : {"\xE2\x82\xAC", "\xFF", "\xC3", "\xE2\x82"}) {  // euro sign, then malformed
    SCOPED_TRACE(text);
    const auto quads = font.Layout(text, 40.0f, box, eng::TextAlign::Left);
    ASSERT_FALSE(quads.empty());
    for (const eng::GlyphQuad& q : quads) EXPECT_EQ(q.uvMin, question[0].uvMin);
  }
  // This is the lead byte C3 that failed alone above, now completed by its continuation byte to
  // U+00E9.
  const auto eAcute = font.Layout("\xC3\xA9", 40.0f, box, eng::TextAlign::Left);
  ASSERT_EQ(eAcute.size(), 1u);
  EXPECT_NE(eAcute[0].uvMin, question[0].uvMin) << "Latin-1 letters have their own glyphs";
}

// A file that cannot be opened gives an empty vector, which the caller's size check turns into a
// test failure.
std::vector<unsigned char> ReadFile(const char* path) {
  std::vector<unsigned char> data;
  if (std::FILE* f = std::fopen(path, "rb")) {
    // An int, since fgetc returns EOF outside the range of byte values; in a char, a byte FF could
    // pass for the end of the file.
    int c;
    while ((c = std::fgetc(f)) != EOF) data.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
  }
  return data;
}

TEST(FontAtlas, AMissingOrDamagedFontLogsAnErrorAndGivesNoAtlas) {
  const std::vector<unsigned char> real = ReadFile(eng::kDefaultFontPath);
  // More than 4096 bytes are needed both to keep the iterator range below valid and to make the
  // copy really shorter than the font.
  ASSERT_GT(real.size(), 4096u);
  std::vector<unsigned char> truncated(real.begin(), real.begin() + 4096);
  std::vector<unsigned char> noTables = real;
  // Bytes 4 and 5 of a TrueType header hold the table count, so the rest of the file stays intact
  // but no table can be found.
  noTables[4] = noTables[5] = 0;
  struct Case {
    const char* name;
    std::vector<unsigned char> data;
  };
  const Case cases[] = {
      {"empty", {}},
      {"text, not a font",
       std::vector<unsigned char>{'h', 'e', 'l', 'l', 'o', ' ', 'f', 'o', 'n', 't', 's', '!', '\n'}},
      {"truncated", truncated},
      {"no tables", noTables},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case keeps an earlier case's error from satisfying this one.
    eng::LogCapture capture;
    EXPECT_EQ(eng::FontAtlas::LoadFromMemory(c.data, c.name), nullptr);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, c.name));
  }

  eng::LogCapture capture;
  EXPECT_EQ(eng::FontAtlas::LoadFromFile("/nonexistent/Missing.ttf"), nullptr);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "/nonexistent/Missing.ttf"));
}

}  // namespace
