// Level links: the text a link carries comes back byte for byte, streams written by other
// deflaters (zlib's, a browser's) open, and every kind of damaged or hostile link is refused
// with a message saying what is wrong.
#include "level/level_link.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kLinks = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/links/";
const std::string kLevels = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/levels/";

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string LinkOfBytes(const std::string& bytes) {
  return "#play=" + levels::EncodeBase64Url(bytes);
}

TEST(LevelLink, Base64UrlMatchesTheStandardVectors) {
  // RFC 4648 section 10, without padding, and the two characters that differ from base64.
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {{"", ""},           {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},
               {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "-_8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(levels::EncodeBase64Url(c.bytes), c.text);
    std::string decoded = "untouched";
    size_t badAt = 0;
    ASSERT_TRUE(levels::DecodeBase64Url(c.text, decoded, badAt));
    EXPECT_EQ(decoded, c.bytes);
  }
  std::string out = "untouched";
  size_t badAt = 99;
  EXPECT_FALSE(levels::DecodeBase64Url("Zm9v+g", out, badAt));  // '+' belongs to plain base64
  EXPECT_EQ(badAt, 4u);
  EXPECT_FALSE(levels::DecodeBase64Url("Zm9vY", out, badAt));  // five characters cannot carry bytes
  EXPECT_EQ(out, "untouched");
}

TEST(LevelLink, Adler32MatchesKnownSums) {
  EXPECT_EQ(levels::Adler32(""), 1u);
  EXPECT_EQ(levels::Adler32("Wikipedia"), 0x11E60398u);
  // Long enough that the sums must be reduced on the way.
  EXPECT_EQ(levels::Adler32(std::string(100000, '\xff')), 0x149A302Cu);
}

TEST(LevelLink, ALevelComesBackAsItWasMade) {
  for (const std::string& file : {kLevels + "lv1.json", kLinks + "sheet8.json"}) {
    SCOPED_TRACE(file);
    const std::string text = ReadText(file);
    const std::string link = levels::MakeLevelLink(text);
    EXPECT_EQ(link.rfind(std::string(levels::kPlayPageAddress) + "#play=", 0), 0u);
    const levels::LevelLinkResult opened = levels::ReadLevelLink(link);
    ASSERT_TRUE(opened.ok()) << opened.error;
    EXPECT_EQ(opened.text, text);
    EXPECT_FALSE(opened.level->parts.empty());
  }
}

TEST(LevelLink, EveryAddressALinkMayComeWithOpens) {
  // The web game's page, another page of it (a local server), the address as typed without
  // its scheme, the game's own scheme (the desktop's link handler), the fragment alone.
  const std::string text = ReadText(kLevels + "lv1.json");
  for (const char* page :
       {"https://creasely.brisklynx.com/play/", "http://127.0.0.1:8000/", "HTTPS://x.example/",
        "creasely.brisklynx.com/play/", "creasely:", "Creasely://play/", ""}) {
    SCOPED_TRACE(page);
    const levels::LevelLinkResult opened = levels::ReadLevelLink(levels::MakeLevelLink(text, page));
    ASSERT_TRUE(opened.ok()) << opened.error;
    EXPECT_EQ(opened.text, text);
  }
}

TEST(LevelLink, ASheetOfEightPartsFitsInTwoThousandCharacters) {
  const std::string text = ReadText(kLinks + "sheet8.json");
  const levels::LevelLinkResult opened = levels::ReadLevelLink(levels::MakeLevelLink(text));
  ASSERT_TRUE(opened.ok()) << opened.error;
  ASSERT_EQ(opened.level->parts.size(), 8u);
  EXPECT_LE(levels::MakeLevelLink(text).size(), 2000u);
}

TEST(LevelLink, StreamsOfOtherDeflatersOpen) {
  // zlib at its best compression (dynamic Huffman blocks) behind a page address, and in stored
  // blocks as the fragment alone, each with a line end as a pasted link has.
  const std::string level = ReadText(kLevels + "lv1.json");
  for (const char* name : {"lv1_best.link", "lv1_stored.link"}) {
    SCOPED_TRACE(name);
    const levels::LevelLinkResult opened = levels::ReadLevelLink(ReadText(kLinks + name));
    ASSERT_TRUE(opened.ok()) << opened.error;
    EXPECT_EQ(opened.text, level);
  }
}

TEST(LevelLink, DamagedAndHostileLinksAreRefusedWithAReason) {
  const std::string level = ReadText(kLevels + "lv1.json");
  const std::string packed = levels::ZlibCompress(level);
  std::string badSum = packed;
  badSum.back() = static_cast<char>(badSum.back() ^ 1);
  std::string badBody = packed;
  badBody[packed.size() / 2] = static_cast<char>(badBody[packed.size() / 2] ^ 0x55);
  const struct {
    const char* name;
    std::string link;
    const char* says;
  } cases[] = {
      {"no fragment", "https://creasely.brisklynx.com/play/", "no '#play='"},
      {"a file address", "file:///home/me/level" + LinkOfBytes(packed), "its address starts 'file:'"},
      {"a script address", "javascript:go()//" + LinkOfBytes(packed), "its address starts 'javascript:'"},
      {"a web address without its slashes", "https:evil" + LinkOfBytes(packed),
       "its address starts 'https:'"},
      {"an empty fragment", "#play=", "carries no level"},
      {"a character outside base64url", "#play=eJ+rVgAA", "not base64url at character 2"},
      {"an impossible length", "#play=eJyrV", "not base64url"},
      {"too few bytes", LinkOfBytes("x\x9c\x03"), "cut short"},
      {"not a zlib stream", LinkOfBytes(level), "not a zlib stream"},
      {"a stream cut in half", LinkOfBytes(packed.substr(0, packed.size() / 2)), "not a zlib stream"},
      {"a damaged body", LinkOfBytes(badBody), "link: "},
      {"a wrong checksum", LinkOfBytes(badSum), "checksum"},
      {"a small stream that inflates to 2 MiB", ReadText(kLinks + "bomb.link"), "past 1024 KiB"},
      {"a link longer than any level needs", "#play=" + std::string(levels::kMaxLinkChars, 'A'),
       "longer than"},
      {"a text that is not a level", LinkOfBytes(levels::ZlibCompress("{\"format\": 1}")), "link: format"},
      {"nesting past the level limit",
       LinkOfBytes(levels::ZlibCompress(std::string(200, '[') + std::string(200, ']'))), "link: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const levels::LevelLinkResult opened = levels::ReadLevelLink(c.link);
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.error.rfind("link: ", 0), 0u) << opened.error;
    EXPECT_NE(opened.error.find(c.says), std::string::npos) << opened.error;
    EXPECT_LE(opened.error.size(), 200u) << "a message quotes the link bounded";
  }
}

}  // namespace
