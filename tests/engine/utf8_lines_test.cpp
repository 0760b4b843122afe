// Walking UTF-8 text a codepoint and a line at a time, as the font atlas lays it out.
#include "engine/utf8_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// NextCodepoint moves i past the bytes it has read, so the loop header has no increment of its
// own.
std::vector<uint32_t> Codepoints(std::string_view text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    const size_t before = i;
    out.push_back(eng::NextCodepoint(text, i));
    // A decoder that left i in place would keep this loop running and out growing, so the walk
    // records a failure and stops.
    if (i <= before) {
      ADD_FAILURE() << "no progress at byte " << before;
      break;
    }
  }
  return out;
}

TEST(Utf8Lines, EachSequenceGivesOneCodepointAndAMalformedByteOneReplacement) {
  constexpr uint32_t kBad = 0xFFFD;
  struct Case {
    const char* name;
    std::string text;
    std::vector<uint32_t> expected;
  };
  // Each bad byte counts by itself: 0xC0 gives one replacement and the 0xAF after it another. The
  // new-lead text is split into two literals because a hex escape takes in every hex digit that
  // follows, so an adjoining A would become part of \x82.
  const Case cases[] = {
      {"ASCII", "Ab", {'A', 'b'}},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\x84", {0xE9, 0x20AC, 0x1F4C4}},
      // After a bad byte the walk picks up at the next one, so the text after it survives.
      {"lone continuation byte", "a\x80z", {'a', kBad, 'z'}},
      {"overlong lead", "\xC0\xAFx", {kBad, kBad, 'x'}},
      {"lead beyond U+10FFFF", "\xF5\x80\x80\x80", {kBad, kBad, kBad, kBad}},
      {"sequence cut by the end", "\xE2\x82", {kBad, kBad}},
      {"sequence cut by a new lead",
       "\xE2\x82"
       "A",
       {kBad, kBad, 'A'}},
      {"nul inside the text", std::string("a\0b", 3), {'a', 0, 'b'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Codepoints(c.text), c.expected);
  }
}

TEST(Utf8Lines, TextBreaksIntoLinesOnlyAtNewlines) {
  struct Case {
    std::string_view text;
    std::vector<std::string> lines;
  };
  // A newline separates lines rather than ending them: the three in "a\n\nb\n" give four lines,
  // the last one empty, and empty text still gives one.
  const Case cases[] = {
      {"", {""}},           {"one line\r", {"one line\r"}},
      {"a\nb", {"a", "b"}}, {"a\n\nb\n", {"a", "", "b", ""}},
      {"\n", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    std::vector<std::string> lines;
    eng::ForEachLine(c.text, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(eng::LineCount(c.text), c.lines.size());
  }
}

}  // namespace
