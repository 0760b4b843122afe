// The log's quoting of outside data: bounded, escaped, and whole characters only.
#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct QuoteCase {
  const char* name;
  std::string text;
  size_t limit;
  std::string quoted;
};

class QuoteForLogTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteForLogTest, Quotes) {
  EXPECT_EQ(eng::QuoteForLog(GetParam().text, GetParam().limit), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteForLogTest,
    testing::Values(QuoteCase{"Plain", "groups", 80, "'groups'"}, QuoteCase{"Empty", "", 80, "''"},
                    // An escape sequence that would clear the screen, and a line break that would start a
                    // forged line of its own.
                    QuoteCase{"TerminalEscape", "a\x1b[2J\x1b[H", 80, "'a\\x1b[2J\\x1b[H'"},
                    QuoteCase{"ForgedLine", "k\n[error] all saves lost\r", 80,
                              "'k\\n[error] all saves lost\\r'"},
                    QuoteCase{"QuoteAndBackslash", "it's a\\b", 80, "'it\\'s a\\\\b'"},
                    QuoteCase{"NulAndDelete", std::string("a\0b\x7f", 4), 80, "'a\\x00b\\x7f'"},
                    QuoteCase{"Utf8Kept", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", 80,
                              "'caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5'"},
                    // C1 controls (U+009B is a one-character escape sequence), broken and overlong UTF-8.
                    QuoteCase{"C1Control",
                              "\xc2\x9b"
                              "2J",
                              80, "'\\xc2\\x9b2J'"},
                    QuoteCase{"LoneByte",
                              "a\x9b"
                              "b\xff",
                              80, "'a\\x9bb\\xff'"},
                    QuoteCase{"Overlong", "\xc0\xaf\xe0\x80\xaf", 80, "'\\xc0\\xaf\\xe0\\x80\\xaf'"},
                    QuoteCase{"CutShort", "\xe2\x82", 80, "'\\xe2\\x82'"},
                    QuoteCase{"Surrogate", "\xed\xa0\x80", 80, "'\\xed\\xa0\\x80'"},
                    // Bounded: the limit counts bytes of the text, the full length is noted, and a
                    // character is never cut in two.
                    QuoteCase{"Long", std::string(1000000, 'x'), 4, "'xxxx'... (1000000 bytes)"},
                    QuoteCase{"LimitInsideACharacter", "ab\xe2\x82\xac", 3, "'ab'... (5 bytes)"},
                    QuoteCase{"ExactlyAtTheLimit", "abcd", 4, "'abcd'"}),
    [](const testing::TestParamInfo<QuoteCase>& p) { return std::string(p.param.name); });

TEST(QuoteForLogTest, AMillionCharacterKeyGivesAShortLine) {
  const std::string quoted = eng::QuoteForLog(std::string(1000000, 'k') + "\x1b[2J");
  EXPECT_LT(quoted.size(), eng::kLogQuoteLimit + 40);
  EXPECT_EQ(quoted.find('\x1b'), std::string::npos);
}

}  // namespace
