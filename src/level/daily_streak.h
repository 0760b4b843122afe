// The streak of the puzzle of the day: how many days in a row the player has won it. Saved in
// the preferences store under keys of its own, apart from the main levels' progress:
//   "DailyLastWonDay"  the day (days since 1970-01-01) of the last daily puzzle won; absent 0
//   "DailyStreak"      days in a row up to that day; absent 0
//   "DailyBestStreak"  the longest streak so far; absent 0
// A day counts once however often its puzzle is won. Missing a day breaks the streak: it reads
// 0 from the second day after the last win, and the next win starts it again at 1. A day
// earlier than the last one won (the device's clock set back) changes nothing.
#pragma once

class DailyStreak {
 public:
  DailyStreak() = delete;

  static constexpr const char* LAST_WON_DAY_KEY = "DailyLastWonDay";
  static constexpr const char* STREAK_KEY = "DailyStreak";
  static constexpr const char* BEST_STREAK_KEY = "DailyBestStreak";

  // Records a win of `day`'s puzzle; returns the streak after it.
  static int RecordWin(int day);
  // The streak as it stands on `today`: 0 once a day has been missed.
  static int Current(int today);
  static int Best();
  static bool WonOn(int day);
};
