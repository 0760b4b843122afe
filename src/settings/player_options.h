// The player's own settings beyond the game's saved switches: the language, calmer motion and
// the text size. Each is saved under a key of its own the moment it changes; while a key is
// absent the setting follows the system (its languages, its reduced-motion preference).
//
//   PlayerOptions::Apply(contentRoot, system);     // at start: language, fonts, motion, size
//   PlayerOptions::SaveLanguage(Language::Fr);     // from the settings popup
//
// Keys: "Language" (a code such as "pt-BR"; an unknown code reads as absent), "ReduceMotion"
// (1 on, 0 off), "TextSize" (100, 125 or 150; other values read as 100).
#pragma once

#include <string>
#include <vector>

#include "locale/language.h"

struct SystemPreferences {
  std::vector<std::string> languages;  // the system's, most wanted first; empty: the environment's
  bool reducedMotion = false;          // the system asks for less motion
};

class PlayerOptions {
 public:
  PlayerOptions() = delete;

  static constexpr const char* LANGUAGE_KEY = "Language";
  static constexpr const char* REDUCE_MOTION_KEY = "ReduceMotion";
  static constexpr const char* TEXT_SIZE_KEY = "TextSize";
  static constexpr int TEXT_SIZES[] = {100, 125, 150};

  // The saved choices, or the system's where none is saved, made current: the language and
  // its fonts (under <contentRoot>/fonts), the motion and the text size.
  static void Apply(const std::string& contentRoot, const SystemPreferences& system);

  static Language LoadLanguage(const SystemPreferences& system);
  static void SaveLanguage(Language language);
  static bool LoadReduceMotion(const SystemPreferences& system);
  static void SaveReduceMotion(bool on);
  static int LoadTextSize();
  static void SaveTextSize(int percent);

  // What Apply made current.
  static bool ReduceMotion();
  static float TextScale();  // 1, 1.25 or 1.5
  static const SystemPreferences& System();
  // The font stack of a language under a content root.
  static std::vector<std::string> FontPaths(const std::string& contentRoot, Language language);
  static void UseLanguage(const std::string& contentRoot, Language language);
  // Where content arrives on demand: takes the language's fonts once every one is here (the
  // fonts in use draw until then); true when it did. The host calls it as files arrive.
  static bool TakeFontsWhenHere();
  static void UseReduceMotion(bool on);
  static void UseTextSize(int percent);
  // Back to English, full motion, 100 % and the default font (a composition that ends).
  static void Reset();
};
