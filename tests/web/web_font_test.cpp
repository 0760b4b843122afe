// The web page's UI font: the subset cut at build time draws every character the atlas bakes
// exactly as the full Debian font does, and is a small part of its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/font_atlas.h"

namespace {

const std::string kSubset = std::string(CREASELY_BINARY_DIR) + "/fonts/DejaVuSans.ttf";

TEST(WebFontTest, TheSubsetLaysOutTextAsTheFullFontDoes) {
  const auto full = eng::FontAtlas::LoadFromFile(eng::kDefaultFontPath);
  const auto subset = eng::FontAtlas::LoadFromFile(kSubset);
  ASSERT_TRUE(full && subset) << kSubset;
  EXPECT_LT(std::filesystem::file_size(kSubset), 40u * 1024u);
  EXPECT_EQ(subset->bitmap(), full->bitmap()) << "every baked glyph is the same";
  for (const char* text :
       {"Level 12", "NO INTERNET!", "Unlock: 0123456789 %+-", "Caf\xc3\xa9 \xc2\xa9 \xc3\xbf"}) {
    EXPECT_EQ(subset->Measure(text, 64.0f), full->Measure(text, 64.0f)) << text;
  }
}

}  // namespace
