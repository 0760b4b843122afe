#include "locale/language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

#include "engine/log.h"

extern const std::vector<CatalogueEntry> kCatalogueEn, kCatalogueEs, kCatalogueFr, kCatalogueDe, kCatalogueIt,
    kCataloguePtBr, kCataloguePl, kCatalogueTr, kCatalogueRu, kCatalogueJa, kCatalogueKo, kCatalogueZhHans;

namespace {

const std::vector<LanguageInfo>& Languages() {
  static const std::vector<LanguageInfo> languages = {
      {Language::En, "en", "English", "latin.ttf"},
      {Language::Es, "es", "Español", "latin.ttf"},
      {Language::Fr, "fr", "Français", "latin.ttf"},
      {Language::De, "de", "Deutsch", "latin.ttf"},
      {Language::It, "it", "Italiano", "latin.ttf"},
      {Language::PtBr, "pt-BR", "Português (Brasil)", "latin.ttf"},
      {Language::Pl, "pl", "Polski", "latin.ttf"},
      {Language::Tr, "tr", "Türkçe", "latin.ttf"},
      {Language::Ru, "ru", "Русский", "cyrillic.ttf"},
      {Language::Ja, "ja", "日本語", "japanese.ttf"},
      {Language::Ko, "ko", "한국어", "korean.ttf"},
      {Language::ZhHans, "zh-Hans", "简体中文", "chinese.ttf"},
  };
  return languages;
}

Language g_current = Language::En;

// "pt_BR.UTF-8@euro" -> {"pt", "br"}; lower case, separators '-' or '_'.
void SplitLocale(std::string_view code, std::string& language, std::string& region) {
  const size_t cut = code.find_first_of(".@");
  if (cut != std::string_view::npos) code = code.substr(0, cut);
  std::string lower;
  for (char c : code) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t dash = lower.find_first_of("-_");
  language = lower.substr(0, dash);
  region = dash == std::string::npos ? std::string() : lower.substr(dash + 1);
}

const std::vector<CatalogueEntry>* Entries(Language language) {
  switch (language) {
    case Language::En:
      return &kCatalogueEn;
    case Language::Es:
      return &kCatalogueEs;
    case Language::Fr:
      return &kCatalogueFr;
    case Language::De:
      return &kCatalogueDe;
    case Language::It:
      return &kCatalogueIt;
    case Language::PtBr:
      return &kCataloguePtBr;
    case Language::Pl:
      return &kCataloguePl;
    case Language::Tr:
      return &kCatalogueTr;
    case Language::Ru:
      return &kCatalogueRu;
    case Language::Ja:
      return &kCatalogueJa;
    case Language::Ko:
      return &kCatalogueKo;
    case Language::ZhHans:
      return &kCatalogueZhHans;
  }
  return &kCatalogueEn;
}

const char* Find(Language language, TextKey key) {
  for (const CatalogueEntry& e : *Entries(language)) {
    if (e.key == key) return e.text;
  }
  if (language != Language::En) {
    eng::LogWarning("no " + std::string(InfoOf(language).code) + " text for " +
                    std::string(TextKeyName(key)) + ": using English");
    return Find(Language::En, key);
  }
  return "";
}

std::string Replace(std::string text, const std::string& number) {
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size())) {
    text.replace(at, 3, number);
  }
  return text;
}

// The form for `category` out of "one|few|many"; the last form when the entry has fewer.
std::string PluralForm(Language language, std::string_view forms, PluralCategory category) {
  const std::vector<PluralCategory> order = PluralCategories(language);
  const auto it = std::find(order.begin(), order.end(), category);
  size_t wanted = it == order.end() ? order.size() - 1 : static_cast<size_t>(it - order.begin());
  size_t start = 0;
  for (size_t i = 0; i < wanted; ++i) {
    const size_t bar = forms.find('|', start);
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  const size_t end = forms.find('|', start);
  return std::string(
      forms.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

void AddCodepoints(std::string_view text, std::set<uint32_t>& out) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    uint32_t cp = length == 1   ? lead
                  : length == 2 ? (lead & 0x1Fu)
                  : length == 3 ? (lead & 0x0Fu)
                                : (lead & 0x07u);
    for (size_t k = 1; k < length && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    i += length;
    if (cp >= 0x20 && cp != '|') out.insert(cp);
  }
}

}  // namespace

std::string_view TextKeyName(TextKey key) {
  static constexpr std::string_view kNames[] = {
#define CREASELY_TEXT_KEY_NAME(key, plural) #key,
      CREASELY_TEXT_KEYS(CREASELY_TEXT_KEY_NAME)
#undef CREASELY_TEXT_KEY_NAME
  };
  const size_t i = static_cast<size_t>(key);
  return i < kTextKeyCount ? kNames[i] : std::string_view("?");
}

bool IsPluralKey(TextKey key) {
  static constexpr bool kPlural[] = {
#define CREASELY_TEXT_KEY_PLURAL(key, plural) plural,
      CREASELY_TEXT_KEYS(CREASELY_TEXT_KEY_PLURAL)
#undef CREASELY_TEXT_KEY_PLURAL
  };
  const size_t i = static_cast<size_t>(key);
  return i < kTextKeyCount && kPlural[i];
}

const std::vector<LanguageInfo>& AllLanguages() {
  return Languages();
}

const LanguageInfo& InfoOf(Language language) {
  const size_t i = static_cast<size_t>(language);
  return i < Languages().size() ? Languages()[i] : Languages()[0];
}

const std::vector<CatalogueEntry>& CatalogueOf(Language language) {
  return *Entries(language);
}

bool LanguageFromCode(std::string_view code, Language& out) {
  std::string language, region;
  SplitLocale(code, language, region);
  if (language.empty()) return false;
  for (const LanguageInfo& info : Languages()) {
    std::string known, knownRegion;
    SplitLocale(info.code, known, knownRegion);
    if (known != language) continue;
    // Chinese: only the simplified script (zh, zh-CN, zh-SG, zh-Hans); Taiwan, Hong Kong and
    // Macau read the traditional one, which the game does not have.
    if (language == "zh" && (region == "tw" || region == "hk" || region == "mo" || region == "hant" ||
                             region.rfind("hant", 0) == 0)) {
      return false;
    }
    out = info.language;
    return true;
  }
  return false;
}

Language LanguageFromLocaleList(const std::vector<std::string>& preferred) {
  for (const std::string& code : preferred) {
    Language language;
    if (LanguageFromCode(code, language)) return language;
  }
  return Language::En;
}

Language LanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    const std::string_view v(value);
    if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) return Language::En;
    // LANGUAGE-style lists ("fr:en") take their first entry the game speaks.
    std::vector<std::string> list;
    size_t start = 0;
    for (size_t colon = v.find(':');; colon = v.find(':', start)) {
      list.emplace_back(
          v.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
      if (colon == std::string_view::npos) break;
      start = colon + 1;
    }
    return LanguageFromLocaleList(list);
  }
  return Language::En;
}

Language CurrentLanguage() {
  return g_current;
}
void SetCurrentLanguage(Language language) {
  if (static_cast<size_t>(language) < Languages().size()) g_current = language;
}

std::vector<PluralCategory> PluralCategories(Language language) {
  using P = PluralCategory;
  switch (language) {
    case Language::Ja:
    case Language::Ko:
    case Language::ZhHans:
      return {P::Other};
    case Language::Pl:
    case Language::Ru:
      return {P::One, P::Few, P::Many};
    case Language::Es:
    case Language::Fr:
    case Language::It:
    case Language::PtBr:
      return {P::One, P::Many, P::Other};
    default:
      return {P::One, P::Other};
  }
}

PluralCategory PluralCategoryOf(Language language, int64_t n) {
  using P = PluralCategory;
  const int64_t i = n < 0 ? -n : n;
  const int64_t mod10 = i % 10, mod100 = i % 100;
  const bool million = i != 0 && i % 1000000 == 0;
  switch (language) {
    case Language::Ja:
    case Language::Ko:
    case Language::ZhHans:
      return P::Other;
    case Language::Pl:
      if (i == 1) return P::One;
      if (mod10 >= 2 && mod10 <= 4 && !(mod100 >= 12 && mod100 <= 14)) return P::Few;
      return P::Many;
    case Language::Ru:
      if (mod10 == 1 && mod100 != 11) return P::One;
      if (mod10 >= 2 && mod10 <= 4 && !(mod100 >= 12 && mod100 <= 14)) return P::Few;
      return P::Many;
    case Language::Fr:
    case Language::PtBr:
      if (i == 0 || i == 1) return P::One;
      return million ? P::Many : P::Other;
    case Language::Es:
    case Language::It:
      if (i == 1) return P::One;
      return million ? P::Many : P::Other;
    default:
      return i == 1 ? P::One : P::Other;
  }
}

std::string FormatNumber(Language language, int64_t n) {
  const char* separator = ",";
  size_t minimumDigits = 4;  // the fewest digits that are grouped
  switch (language) {
    case Language::Es:
      separator = ".";
      minimumDigits = 5;
      break;
    case Language::Pl:
      separator = "\u00A0";
      minimumDigits = 5;
      break;
    case Language::De:
    case Language::It:
    case Language::PtBr:
    case Language::Tr:
      separator = ".";
      break;
    case Language::Fr:
      separator = "\u202F";
      break;
    case Language::Ru:
      separator = "\u00A0";
      break;
    default:
      break;
  }
  const bool negative = n < 0;
  std::string digits = std::to_string(n);
  if (negative) digits.erase(0, 1);
  std::string out;
  if (digits.size() >= minimumDigits) {
    for (size_t k = 0; k < digits.size(); ++k) {
      if (k > 0 && (digits.size() - k) % 3 == 0) out += separator;
      out += digits[k];
    }
  } else {
    out = digits;
  }
  return negative ? "-" + out : out;
}

std::string Tr(TextKey key) {
  return Tr(g_current, key);
}
std::string Tr(TextKey key, int64_t n) {
  return Tr(g_current, key, n);
}

std::string Tr(Language language, TextKey key) {
  const char* text = Find(language, key);
  if (IsPluralKey(key)) return PluralForm(language, text, PluralCategory::Other);
  return text;
}

std::string Tr(Language language, TextKey key, int64_t n) {
  const char* text = Find(language, key);
  const std::string form =
      IsPluralKey(key) ? PluralForm(language, text, PluralCategoryOf(language, n)) : text;
  return Replace(form, FormatNumber(language, n));
}

std::string TrName(TextKey key, std::string_view name) {
  return TrName(g_current, key, name);
}

std::string TrName(Language language, TextKey key, std::string_view name) {
  return Replace(Tr(language, key), std::string(name));
}

std::string FillSlot(std::string text, int slot, std::string_view value) {
  const std::string mark = "{" + std::to_string(slot) + "}";
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
    text.replace(at, mark.size(), value);
  }
  return text;
}

std::vector<uint32_t> CodepointsFor(Language language) {
  std::set<uint32_t> codepoints;
  for (uint32_t cp = 0x20; cp < 0x7F; ++cp) codepoints.insert(cp);
  for (const CatalogueEntry& e : *Entries(language)) AddCodepoints(e.text, codepoints);
  for (const LanguageInfo& info : Languages()) AddCodepoints(info.autonym, codepoints);
  AddCodepoints(FormatNumber(language, -1234567), codepoints);  // its digit grouping
  return {codepoints.begin(), codepoints.end()};
}

std::vector<std::string> FontFilesFor(Language language) {
  return {InfoOf(language).fontFile, "names.ttf"};
}
