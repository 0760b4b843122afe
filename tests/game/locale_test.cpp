// The languages: every catalogue complete and used, plural forms and digit grouping by each
// language's rules, the system's locale names, and fonts that hold every character.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/font_atlas.h"
#include "locale/language.h"

namespace {

// The tests here walk each language that AllLanguages lists and compare what the locale code
// returns with fixed rules or expected texts. Catalogue tests read the raw entries through
// CatalogueOf, while the later ones go through Tr, FormatNumber and the locale name lookup, so
// both the stored text and the finished string are checked. The tests share no changing state and
// can run in any order. This root path, set by the build, is where the source scan and the font
// test find their files.
const std::string kSource = CREASELY_SOURCE_DIR;

std::vector<Language> Every() {
  std::vector<Language> out;
  for (const LanguageInfo& info : AllLanguages()) out.push_back(info.language);
  return out;
}

// Counts the bars that separate plural forms and adds one: "a|b|c" has three forms, and a text
// with no bar, even an empty one, has one. A literal bar in a text would therefore count as a
// separator.
size_t Forms(std::string_view text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '|')) + 1;
}

TEST(Catalogue, EveryLanguageHasEveryKeyOnceAndNoOther) {
  // The loops below visit only listed languages, so a language left out of the list would go
  // unchecked without this count.
  ASSERT_EQ(AllLanguages().size(), static_cast<size_t>(kLanguageCount));
  for (const Language language : Every()) {
    const char* code = InfoOf(language).code;
    // One counter per key, indexed by the key's enum value: 0 at the end means a missing entry, 2
    // a duplicate.
    std::vector<int> seen(kTextKeyCount, 0);
    for (const CatalogueEntry& e : CatalogueOf(language)) {
      const size_t k = static_cast<size_t>(e.key);
      // Stops the test before the increment, which would otherwise write past the end of the
      // counters.
      ASSERT_LT(k, kTextKeyCount) << code;
      ++seen[k];
      EXPECT_NE(std::string_view(e.text), "") << code << " " << TextKeyName(e.key);
    }
    for (size_t k = 0; k < kTextKeyCount; ++k) {
      EXPECT_EQ(seen[k], 1) << code << " has " << seen[k] << " entries for "
                            << TextKeyName(static_cast<TextKey>(k));
    }
  }
}

TEST(Catalogue, PluralEntriesHaveOneFormPerCategoryAndEveryFormThatCountsShowsTheNumber) {
  for (const Language language : Every()) {
    const char* code = InfoOf(language).code;
    const std::vector<PluralCategory> categories = PluralCategories(language);
    for (const CatalogueEntry& e : CatalogueOf(language)) {
      const std::string_view text = e.text;
      // English is the reference for whether a text carries a number.
      const std::string english = Tr(Language::En, e.key);
      if (!IsPluralKey(e.key)) {
        EXPECT_EQ(Forms(text), 1u) << code << " " << TextKeyName(e.key);
        EXPECT_EQ(text.find("{0}") != std::string_view::npos, english.find("{0}") != std::string::npos)
            << code << " " << TextKeyName(e.key) << ": the number is shown in every language or in none";
        continue;
      }
      // A language with three categories needs exactly three forms, so two bars. The check is
      // fatal because the loop below asks Tr for a form by category.
      ASSERT_EQ(Forms(text), categories.size()) << code << " " << TextKeyName(e.key);
      // Every form but a "one" that only 1 takes names the number (Russian "one" is also 21).
      for (int64_t n : {0, 1, 2, 3, 5, 7, 11, 21, 22, 25, 100, 101, 1000000}) {
        // 21 is the probe for a "one" that covers more than the number 1. In English 1 is One and
        // 21 is Other, so 1 is skipped. In Russian both are One, so even 1 must show its number.
        // In French 0 is skipped too, since it shares the One form with 1.
        const bool oneMeansOne = PluralCategoryOf(language, n) == PluralCategory::One &&
                                 PluralCategoryOf(language, 21) != PluralCategory::One;
        if (oneMeansOne) continue;  // "every level" needs no number
        const std::string shown = Tr(language, e.key, n);
        // The search is for the number as the language writes it, so the English text for 1000000
        // must hold "1,000,000", not the bare digits.
        EXPECT_NE(shown.find(FormatNumber(language, n)), std::string::npos)
            << code << " " << n << ": " << shown;
      }
    }
  }
}

// A key no code asks for is a text no player reads.
TEST(Catalogue, EveryKeyIsUsedByTheGame) {
  std::string sources;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource + "/src")) {
    const std::string path = entry.path().string();
    // The locale folder is left out because a key named there is only defined or translated, not
    // shown to a player.
    if (!entry.is_regular_file() || path.find("/src/locale/") != std::string::npos) continue;
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    std::ifstream in(path);
    sources += std::string(std::istreambuf_iterator<char>(in), {});
  }
  for (size_t k = 0; k < kTextKeyCount; ++k) {
    // The match is plain text, so code has to spell the key with its TextKey:: qualifier to count
    // as using it.
    const std::string use = "TextKey::" + std::string(TextKeyName(static_cast<TextKey>(k)));
    EXPECT_NE(sources.find(use), std::string::npos) << use << " is in the catalogues but nothing shows it";
  }
}

TEST(Catalogue, EnglishEntriesAreTheGamesOwnTexts) {
  EXPECT_EQ(TrName(Language::En, TextKey::LevelLabel, "12"), "Level 12");
  EXPECT_EQ(Tr(Language::En, TextKey::NoInternet), "No Internet!");
  EXPECT_EQ(Tr(Language::En, TextKey::NoVideoReward), "No Video reward! Please try again later!");
  EXPECT_EQ(Tr(Language::En, TextKey::NoTrack), "No Track");
  EXPECT_EQ(Tr(Language::En, TextKey::TrackEveryLevels, 7), "A new track\nevery 7 levels");
  EXPECT_EQ(Tr(Language::En, TextKey::TrackEveryLevels, 1), "A new track\nevery level");
}

TEST(PluralRules, EachLanguageSortsNumbersIntoItsCategories) {
  using P = PluralCategory;
  // The rows sit where the rules change. Russian goes by the last digits: 21 and 101 are One, 22
  // is Few, but 11, 12 and 111 are Many. In Polish only 1 itself is One, so 21 is Many while 22
  // and 104 are Few. French and Spanish put whole millions in Many.
  const struct {
    Language language;
    int64_t n;
    P category;
  } cases[] = {
      {Language::En, 1, P::One},        {Language::En, 0, P::Other},     {Language::En, 21, P::Other},
      {Language::Fr, 0, P::One},        {Language::Fr, 1, P::One},       {Language::Fr, 2, P::Other},
      {Language::Fr, 1000000, P::Many}, {Language::PtBr, 0, P::One},     {Language::Es, 0, P::Other},
      {Language::Es, 2000000, P::Many}, {Language::It, 1, P::One},       {Language::De, 1, P::One},
      {Language::Tr, 1, P::One},        {Language::Tr, 7, P::Other},     {Language::Ru, 1, P::One},
      {Language::Ru, 21, P::One},       {Language::Ru, 11, P::Many},     {Language::Ru, 2, P::Few},
      {Language::Ru, 22, P::Few},       {Language::Ru, 12, P::Many},     {Language::Ru, 5, P::Many},
      {Language::Ru, 111, P::Many},     {Language::Ru, 101, P::One},     {Language::Pl, 1, P::One},
      {Language::Pl, 21, P::Many},      {Language::Pl, 22, P::Few},      {Language::Pl, 12, P::Many},
      {Language::Pl, 7, P::Many},       {Language::Pl, 104, P::Few},     {Language::Ja, 1, P::Other},
      {Language::Ko, 1, P::Other},      {Language::ZhHans, 2, P::Other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PluralCategoryOf(c.language, c.n), c.category) << InfoOf(c.language).code << " " << c.n;
  }
  // The forms chosen read right.
  EXPECT_EQ(Tr(Language::Ru, TextKey::ThemeEveryLevels, 21), "Новая тема каждый 21 уровень");
  EXPECT_EQ(Tr(Language::Ru, TextKey::TrackEveryLevels, 7), "Новая мелодия\nкаждые 7 уровней");
  // The same 21 that takes the One form in Russian takes Many in Polish, and 3 takes Few.
  EXPECT_EQ(Tr(Language::Pl, TextKey::ThemeEveryLevels, 21), "Nowy motyw co 21 poziomów");
  EXPECT_EQ(Tr(Language::Pl, TextKey::ThemeEveryLevels, 3), "Nowy motyw co 3 poziomy");
}

TEST(NumberFormat, DigitsAreGroupedAsEachLanguageWritesThem) {
  // Spanish and Polish leave four digits ungrouped and start at five: 1234 stays "1234", but 12345
  // is split. French separates with a narrow no-break space, Russian and Polish with an ordinary
  // no-break space, so a plain space would fail. A minus sign stays in front and does not count as
  // a digit.
  const struct {
    Language language;
    int64_t n;
    const char* text;
  } cases[] = {
      {Language::En, 999, "999"},
      {Language::En, 1234, "1,234"},
      {Language::En, -1234567, "-1,234,567"},
      {Language::De, 1234, "1.234"},
      {Language::It, 1234567, "1.234.567"},
      {Language::Tr, 1234, "1.234"},
      {Language::Fr, 1234, "1\u202F234"},
      {Language::Ru, 12345, "12\u00A0345"},
      {Language::Es, 1234, "1234"},
      {Language::Es, 12345, "12.345"},
      {Language::Pl, 1234, "1234"},
      {Language::Pl, 12345, "12\u00A0345"},
      {Language::Ja, 1234, "1,234"},
      {Language::ZhHans, 0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.language, c.n), c.text) << InfoOf(c.language).code;
  // Where the percent sign goes is part of each language's text: before the number in Turkish,
  // after a no-break space in French.
  EXPECT_EQ(Tr(Language::Tr, TextKey::Percent, 125), "%125");
  EXPECT_EQ(Tr(Language::Fr, TextKey::Percent, 150), "150\u00A0%");
  EXPECT_EQ(Tr(Language::En, TextKey::Percent, 100), "100%");
}

TEST(SystemLanguage, LocaleNamesPickTheLanguageTheGameSpeaks) {
  // Case, encoding and modifier are ignored, and the region matters only where it changes the
  // script: any Portuguese is PtBr, but zh-TW and zh-Hant are refused instead of falling back to
  // simplified Chinese. The language in a row marked unknown is not compared.
  const struct {
    const char* code;
    bool known;
    Language language;
  } cases[] = {
      {"pt_BR.UTF-8", true, Language::PtBr},
      {"pt-PT", true, Language::PtBr},
      {"de-AT", true, Language::De},
      {"fr_CA.UTF-8@euro", true, Language::Fr},
      {"zh-CN", true, Language::ZhHans},
      {"zh-Hans-SG", true, Language::ZhHans},
      {"zh", true, Language::ZhHans},
      {"zh-TW", false, Language::En},
      {"zh-Hant", false, Language::En},
      {"JA", true, Language::Ja},
      {"ko-KR", true, Language::Ko},
      {"nl-NL", false, Language::En},
      {"", false, Language::En},
      {"-", false, Language::En},
  };
  for (const auto& c : cases) {
    Language got = Language::En;
    EXPECT_EQ(LanguageFromCode(c.code, got), c.known) << c.code;
    if (c.known) {
      EXPECT_EQ(got, c.language) << c.code;
    }
  }
  // The first known name wins: "nl" and "zh-TW" are passed over, and "it-IT" comes before "fr".
  // With no known name the answer is English.
  EXPECT_EQ(LanguageFromLocaleList({"nl", "zh-TW", "it-IT", "fr"}), Language::It);
  EXPECT_EQ(LanguageFromLocaleList({"nl"}), Language::En);
  EXPECT_EQ(LanguageFromLocaleList({}), Language::En);
}

// Each language's font stack (its script's cut, then the names' cut) draws every character of
// its catalogue and every language's name with a glyph of its own, not the '?' of a lack.
TEST(LanguageFonts, EveryCharacterOfEveryCatalogueHasItsGlyph) {
  for (const Language language : Every()) {
    std::vector<std::string> paths;
    for (const std::string& file : FontFilesFor(language))
      paths.push_back(kSource + "/content/fonts/" + file);
    const std::vector<uint32_t> codepoints = CodepointsFor(language);
    const auto atlas = eng::FontAtlas::LoadFiles(paths, codepoints);
    // Fatal, because the checks below go through the atlas pointer.
    ASSERT_TRUE(atlas) << InfoOf(language).code;
    for (uint32_t cp : codepoints) {
      EXPECT_TRUE(atlas->Has(cp)) << InfoOf(language).code << " lacks U+" << std::hex << cp;
    }
    // One three-byte UTF-8 character, measured at size 64 in each language's atlas; a width of 20
    // or less would mean the glyph is missing or nearly empty.
    EXPECT_GT(atlas->Measure("\xE6\x97\xA5", 64.0f).x, 20.0f) << "the language list's East Asian names draw";
  }
}

}  // namespace
