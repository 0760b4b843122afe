/*
 * Loads, saves and applies the player's language, motion and text size. The Load functions pick
 * the saved value or a fallback, the Save functions only write the store, and the Use functions
 * only change what is in effect, so a lasting change needs both a Save and a Use. Apply joins Load
 * to Use for all three. What is in effect sits in one shared state, where a language's fonts can
 * stay pending until TakeFontsWhenHere finds them all.
 */
#include "settings/player_options.h"

#include <algorithm>

#include "engine/content_source.h"
#include "engine/font_atlas.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "engine/tween.h"

namespace {
struct Current {
  SystemPreferences system;
  bool reduceMotion = false;
  int textSize = 100;
  std::string fontRoot;
  bool fontsPending = false;  // the language's fonts are asked for and not all here yet
};
Current& State() {
  // Built on first use, so it is ready whichever function is called first.
  static Current state;
  return state;
}

bool KnownTextSize(int percent) {
  return std::find(std::begin(PlayerOptions::TEXT_SIZES), std::end(PlayerOptions::TEXT_SIZES), percent) !=
         std::end(PlayerOptions::TEXT_SIZES);
}
}  // namespace

void PlayerOptions::Apply(const std::string& contentRoot, const SystemPreferences& system) {
  State().system = system;
  UseLanguage(contentRoot, LoadLanguage(system));
  UseReduceMotion(LoadReduceMotion(system));
  UseTextSize(LoadTextSize());
}

Language PlayerOptions::LoadLanguage(const SystemPreferences& system) {
  const std::string saved = eng::CurrentPreferences().GetString(LANGUAGE_KEY, "");
  Language language = Language::En;
  if (!saved.empty()) {
    if (LanguageFromCode(saved, language)) return language;
    // Only the first 32 bytes are logged, since a damaged store could hold a text of any length.
    eng::LogWarning("saved language \"" + saved.substr(0, 32) +
                    "\" is not one the game speaks: following the system");
  }
  return system.languages.empty() ? LanguageFromEnvironment() : LanguageFromLocaleList(system.languages);
}

void PlayerOptions::SaveLanguage(Language language) {
  eng::CurrentPreferences().SetString(LANGUAGE_KEY, InfoOf(language).code);
}

bool PlayerOptions::LoadReduceMotion(const SystemPreferences& system) {
  eng::Preferences& store = eng::CurrentPreferences();
  // Asks for the key first, because a saved 0 (motion wanted) must win over a system that asks for
  // less. Any saved value other than 1 reads as off.
  if (!store.HasKey(REDUCE_MOTION_KEY)) return system.reducedMotion;
  return store.GetInt(REDUCE_MOTION_KEY, 0) == 1;
}

void PlayerOptions::SaveReduceMotion(bool on) {
  eng::CurrentPreferences().SetInt(REDUCE_MOTION_KEY, on ? 1 : 0);
}

int PlayerOptions::LoadTextSize() {
  const int percent = eng::CurrentPreferences().GetInt(TEXT_SIZE_KEY, 100);
  return KnownTextSize(percent) ? percent : 100;
}

void PlayerOptions::SaveTextSize(int percent) {
  // A size outside TEXT_SIZES is dropped without a word, and the saved one stays.
  if (KnownTextSize(percent)) eng::CurrentPreferences().SetInt(TEXT_SIZE_KEY, percent);
}

bool PlayerOptions::ReduceMotion() {
  return State().reduceMotion;
}
float PlayerOptions::TextScale() {
  return static_cast<float>(State().textSize) / 100.0f;
}
const SystemPreferences& PlayerOptions::System() {
  return State().system;
}

std::vector<std::string> PlayerOptions::FontPaths(const std::string& contentRoot, Language language) {
  std::vector<std::string> paths;
  const std::string root = contentRoot.empty() ? std::string(".") : contentRoot;
  for (const std::string& file : FontFilesFor(language)) paths.push_back(root + "/fonts/" + file);
  return paths;
}

void PlayerOptions::UseLanguage(const std::string& contentRoot, Language language) {
  // Comes before TakeFontsWhenHere, which takes its paths and codepoints from the current
  // language. Choosing another language while fonts are pending therefore replaces the wait
  // instead of adding a second one.
  SetCurrentLanguage(language);
  State().fontRoot = contentRoot;
  State().fontsPending = true;
  TakeFontsWhenHere();
}

bool PlayerOptions::TakeFontsWhenHere() {
  Current& state = State();
  if (!state.fontsPending) return false;
  std::vector<std::string> paths = FontPaths(state.fontRoot, CurrentLanguage());
  // Where content arrives on demand (the web), a language's fonts are fetched when it is
  // chosen; the fonts in use stay until they are all here.
  if (eng::ContentSource* source = eng::CurrentContentSource()) {
    bool here = true;
    // Request stands before `here` so that it runs for every path. The other way round, && would
    // skip the remaining fonts after the first missing one, and they would be asked for only on
    // later calls.
    for (const std::string& path : paths) here = source->Request(path) && here;
    if (!here) return false;
  }
  // Cleared so that later calls return at once and the fonts are set only once per language
  // choice.
  state.fontsPending = false;
  eng::SetDefaultFonts(std::move(paths), CodepointsFor(CurrentLanguage()));
  return true;
}

void PlayerOptions::Reset() {
  // Also drops a pending font request, so files that arrive later cannot replace the default font
  // set below.
  State() = Current{};
  SetCurrentLanguage(Language::En);
  eng::SetReduceMotion(false);
  eng::SetTextScale(1.0f);
  eng::SetDefaultFontPath(eng::kDefaultFontPath);
}

void PlayerOptions::UseReduceMotion(bool on) {
  State().reduceMotion = on;
  eng::SetReduceMotion(on);
}

void PlayerOptions::UseTextSize(int percent) {
  State().textSize = KnownTextSize(percent) ? percent : 100;
  // TextScale reads the state, so the size is stored first: 125 gives 1.25, while an unlisted 130
  // becomes 100 and gives 1.
  eng::SetTextScale(TextScale());
}
