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
#define CREASELY_TEXT_KEYS(X)     \
  X(Tagline, false)               \
  X(LevelLabel, false)            \
  X(SkipTitle, false)             \
  X(SkipBody, false)              \
  X(SkipAction, false)            \
  X(RateTitle, false)             \
  X(RateBody, false)              \
  X(RateAction, false)            \
  X(NoInternet, false)            \
  X(NoInternetBody, false)        \
  X(WarningTitle, false)          \
  X(WarningOk, false)             \
  X(NoVideoReward, false)         \
  X(ShopTitle, false)             \
  X(MusicTab, false)              \
  X(ThemesTab, false)             \
  X(InUse, false)                 \
  X(Unlock, false)                \
  X(NoTrack, false)               \
  X(TrackEveryLevels, true)       \
  X(ThemeEveryLevels, true)       \
  X(NewTrackTitle, false)         \
  X(NewTrackBody, false)          \
  X(NewTrackAction, false)        \
  X(NewThemeTitle, false)         \
  X(NewThemeBody, false)          \
  X(NewThemeAction, false)        \
  X(NotNow, false)                \
  X(SettingsTitle, false)         \
  X(LanguageLabel, false)         \
  X(CalmerMotion, false)          \
  X(TextSizeLabel, false)         \
  X(Percent, false)               \
  X(On, false)                    \
  X(Off, false)                   \
  X(A11ySound, false)             \
  X(A11yHaptics, false)           \
  X(A11yHint, false)              \
  X(A11yPrevTrack, false)         \
  X(A11yNextTrack, false)         \
  X(A11yClose, false)             \
  X(A11yStars, true)              \
  X(A11yPreview, false)           \
  X(SpokenFolded, false)          \
  X(SpokenUnfolded, false)        \
  X(SpokenSolved, false)          \
  X(DailyButton, false)           \
  X(DailyStreak, false)           \
  X(DailyLevelLabel, false)       \
  X(LinkLevelLabel, false)        \
  X(CreditsTitle, false)          \
  X(CreditsProject, false)        \
  X(CreditsMadeWith, false)       \
  X(CreditsEntry, false)          \
  X(CreditsWhere, false)          \
  X(CreditKindPictures, false)    \
  X(CreditKindIcons, false)       \
  X(CreditKindFont, false)        \
  X(CreditKindSoundFont, false)   \
  X(CreditKindLibrary, false)     \
  X(CreditKindRuntime, false)     \
  X(EditorOpen, false)            \
  X(EditorHowTo, false)           \
  X(EditorLoading, false)         \
  X(EditorTapHint, false)         \
  X(EditorFlapOrder, false)       \
  X(EditorCutDone, true)          \
  X(EditorNotCut, false)          \
  X(EditorPictureOf, false)       \
  X(EditorWinnable, true)         \
  X(EditorWinnableBut, true)      \
  X(EditorNotWinnable, false)     \
  X(EditorNothingToPlay, false)   \
  X(EditorNotSaved, false)        \
  X(EditorSaved, false)           \
  X(EditorDamaged, false)         \
  X(EditorSomeDamaged, false)     \
  X(EditorEditing, false)         \
  X(EditorLinkOf, false)          \
  X(EditorDeleted, false)         \
  X(EditorNoLevels, false)        \
  X(EditorMyLevel, false)         \
  X(EditorClear, false)           \
  X(EditorTestPlay, false)        \
  X(EditorSave, false)            \
  X(EditorMyLevels, false)        \
  X(EditorNewer, false)           \
  X(EditorOlder, false)           \
  X(EditorPlay, false)            \
  X(EditorEdit, false)            \
  X(EditorShare, false)           \
  X(EditorDelete, false)          \
  X(EditorChecking, false)        \
  X(EditorWaitingForCheck, false) \
  X(A11yPrevPicture, false)       \
  X(A11yNextPicture, false)       \
  X(EditorCutShort, false)        \
  X(EditorMaxFlaps, true)         \
  X(EditorCutOffPaper, false)     \
  X(EditorCutAlongFold, false)    \
  X(EditorCutCrossesFold, false)  \
  X(EditorCutAcross, false)       \
  X(EditorChoosePicture, false)   \
  X(EditorCutTheSheet, false)     \
  X(EditorFoldFirst, false)       \
  X(EditorPictureNoFit, false)    \
  X(EditorLevelsFull, true)       \
  X(EditorTooLarge, false)        \
  X(CheckNoWin, false)            \
  X(CheckTooDeep, false)          \
  X(CheckFlapOnFold, false)       \
  X(CheckScrap, false)            \
  X(CheckPictureMismatch, false)  \
  X(CheckPictureSpills, false)    \
  X(CheckPictureSize, false)      \
  X(CheckNoOverlap, false)        \
  X(CheckOther, false)

// One enumerator per row of CREASELY_TEXT_KEYS, in row order and with no explicit values, so they
// run from 0 without gaps: Tagline is 0, LevelLabel 1, SkipTitle 2, and CheckOther, the last row,
// is kTextKeyCount - 1. A row inserted or moved shifts the value of the keys after it, so a key's
// number holds only for one state of the list; name keys by enumerator instead of keeping the
// number. A name listed twice does not compile, since an enumerator cannot be defined again.
enum class TextKey : int {
// Keeps a row's name and drops its plural flag, so the enum value alone does not tell whether an
// entry has plural forms; IsPluralKey answers that. The comma belongs to the macro because the
// rows have no separator of their own, and C++ allows the one left after the last enumerator. The
// macro is undefined right after use, so it does not leak into files that include this header.
#define CREASELY_TEXT_KEY_ENUM(key, plural) key,
  // X(Tagline, false) becomes "Tagline," here, X(LevelLabel, false) becomes "LevelLabel,", and so
  // on down the list. Short names such as On and Off stay clear of other code because the enum is
  // scoped, but a preprocessor macro of the same name defined before this point would still
  // replace them.
  CREASELY_TEXT_KEYS(CREASELY_TEXT_KEY_ENUM)
#undef CREASELY_TEXT_KEY_ENUM
};

// Each row adds "+1" to the leading 0, whatever its flag: three rows would give 0 +1 +1 +1 = 3.
// The count therefore follows the list with no number to update by hand, and being a compile-time
// constant it can size an array indexed by TextKey. The closing semicolon has its own line because
// the initializer runs on past the preprocessor directives.
inline constexpr size_t kTextKeyCount = 0
#define CREASELY_TEXT_KEY_COUNT(key, plural) +1
    CREASELY_TEXT_KEYS(CREASELY_TEXT_KEY_COUNT)
#undef CREASELY_TEXT_KEY_COUNT
    ;

// The key's name as written above ("LevelLabel"), for logs and tests.
std::string_view TextKeyName(TextKey key);
// Whether the entry holds plural forms.
bool IsPluralKey(TextKey key);
