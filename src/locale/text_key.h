// Every text the player reads, by key. Each language's catalogue (catalogue_<code>.cpp) holds
// one entry per key; "{0}" in an entry stands for the number given with it.
//
//   label.text = Tr(TextKey::LevelLabel, level);      // "Level 12", "Niveau 12", "第 12 关"
//
// Plural entries (marked Plural below) hold one form per plural category of the language, in
// the order PluralCategories(language) lists them, separated by '|'.
#pragma once

#include <cstddef>
#include <string_view>

// X(key, plural)
#define CREASELY_TEXT_KEYS(X) \
  X(Tagline, false)           \
  X(LevelLabel, false)        \
  X(SkipTitle, false)         \
  X(SkipBody, false)          \
  X(SkipAction, false)        \
  X(RateTitle, false)         \
  X(RateBody, false)          \
  X(RateAction, false)        \
  X(NoInternet, false)        \
  X(NoInternetBody, false)    \
  X(WarningTitle, false)      \
  X(WarningOk, false)         \
  X(NoVideoReward, false)     \
  X(ShopTitle, false)         \
  X(MusicTab, false)          \
  X(ThemesTab, false)         \
  X(InUse, false)             \
  X(Unlock, false)            \
  X(NoTrack, false)           \
  X(TrackEveryLevels, true)   \
  X(ThemeEveryLevels, true)   \
  X(NewTrackTitle, false)     \
  X(NewTrackBody, false)      \
  X(NewTrackAction, false)    \
  X(NewThemeTitle, false)     \
  X(NewThemeBody, false)      \
  X(NewThemeAction, false)    \
  X(NotNow, false)            \
  X(SettingsTitle, false)     \
  X(LanguageLabel, false)     \
  X(CalmerMotion, false)      \
  X(TextSizeLabel, false)     \
  X(Percent, false)           \
  X(On, false)                \
  X(Off, false)               \
  X(A11ySound, false)         \
  X(A11yHaptics, false)       \
  X(A11yHint, false)          \
  X(A11yPrevTrack, false)     \
  X(A11yNextTrack, false)     \
  X(A11yClose, false)         \
  X(A11yStars, true)          \
  X(A11yPreview, false)       \
  X(SpokenFolded, false)      \
  X(SpokenUnfolded, false)    \
  X(SpokenSolved, false)

enum class TextKey : int {
#define CREASELY_TEXT_KEY_ENUM(key, plural) key,
  CREASELY_TEXT_KEYS(CREASELY_TEXT_KEY_ENUM)
#undef CREASELY_TEXT_KEY_ENUM
};

inline constexpr size_t kTextKeyCount = 0
#define CREASELY_TEXT_KEY_COUNT(key, plural) +1
    CREASELY_TEXT_KEYS(CREASELY_TEXT_KEY_COUNT)
#undef CREASELY_TEXT_KEY_COUNT
    ;

// The key's name as written above ("LevelLabel"), for logs and tests.
std::string_view TextKeyName(TextKey key);
// Whether the entry holds plural forms.
bool IsPluralKey(TextKey key);
