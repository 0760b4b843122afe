// The languages the game speaks, the one in use, and the texts of its catalogue.
//
//   SetCurrentLanguage(LanguageFromLocaleList({"de-AT", "en"}));   // German
//   std::string label = Tr(TextKey::LevelLabel, 12);               // "Level 12"
//   std::string hint = Tr(TextKey::TrackEveryLevels, 7);           // the plural form for 7
//
// Numbers are written with the language's digit grouping (1,234 / 1.234 / 1 234) and plural
// forms follow the language's cardinal rules (one, few, many, other). A language's texts draw
// with the font of its script (FontFilesFor): the Latin, Cyrillic, Japanese, Korean and Chinese
// cuts in content/fonts/, each holding the glyphs its catalogues use.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "locale/text_key.h"

enum class Language : int { En, Es, Fr, De, It, PtBr, Pl, Tr, Ru, Ja, Ko, ZhHans };
inline constexpr int kLanguageCount = 12;

enum class PluralCategory : int { One, Few, Many, Other };

struct CatalogueEntry {
  TextKey key;
  const char* text;
};

struct LanguageInfo {
  Language language;
  const char* code;      // BCP 47: "en", "pt-BR", "zh-Hans"
  const char* autonym;   // the language's name in itself, as the language list shows it
  const char* fontFile;  // under content/fonts/
};

const LanguageInfo& InfoOf(Language language);
const std::vector<LanguageInfo>& AllLanguages();
// The catalogue as written (the layout and completeness tests read it whole).
const std::vector<CatalogueEntry>& CatalogueOf(Language language);

// "pt-BR" / "pt_BR.UTF-8" / "fr" ... to a language; false for one the game does not speak.
bool LanguageFromCode(std::string_view code, Language& out);
// The first of the player's preferred languages the game speaks; English when none is.
Language LanguageFromLocaleList(const std::vector<std::string>& preferred);
// The desktop's: LC_ALL, then LC_MESSAGES, then LANG (the first set and not "C"/"POSIX").
Language LanguageFromEnvironment();

Language CurrentLanguage();
void SetCurrentLanguage(Language language);

// The categories a language tells apart, in the order its plural entries list their forms.
std::vector<PluralCategory> PluralCategories(Language language);
PluralCategory PluralCategoryOf(Language language, int64_t n);

// Grouped digits: en 12,345, de 12.345, fr 12 345 (narrow no-break space); es and pl group only
// from five digits on.
std::string FormatNumber(Language language, int64_t n);

// The entry in the current language ("{0}" replaced by `n` where it is given; for a plural
// entry, the form for `n`). An entry missing from a catalogue falls back to English.
std::string Tr(TextKey key);
std::string Tr(TextKey key, int64_t n);
std::string Tr(Language language, TextKey key);
std::string Tr(Language language, TextKey key, int64_t n);
// "{0}" replaced by `name` as it stands: a number that names something (a level) rather than
// counts it is written in plain digits.
std::string TrName(TextKey key, std::string_view name);
std::string TrName(Language language, TextKey key, std::string_view name);
// `text` with "{slot}" replaced by `value`, for an entry that names a second thing:
//   FillSlot(Tr(TextKey::EditorWinnable, won), 1, FormatNumber(CurrentLanguage(), tried))
std::string FillSlot(std::string text, int slot, std::string_view value);

// Every character of the language's catalogue and of every language's name, plus printable
// ASCII: what the font atlas bakes for it.
std::vector<uint32_t> CodepointsFor(Language language);
// Where its font stack lies under the content root: its script's cut, then the cut that holds
// the other languages' names.
std::vector<std::string> FontFilesFor(Language language);
