/*
 * Works out the daily streak from three stored numbers, read afresh on each call, so nothing is
 * held in memory between calls.
 */
#include "level/daily_streak.h"

#include <algorithm>

#include "engine/preferences.h"

namespace {

eng::Preferences& Store() {
  return eng::CurrentPreferences();
}

}  // namespace

int DailyStreak::RecordWin(int day) {
  const int last = Store().GetInt(LAST_WON_DAY_KEY, 0);
  int streak = std::max(0, Store().GetInt(STREAK_KEY, 0));
  if (last > 0 && day <= last) return streak;  // the same day again, or a clock set back
  // After a last win on day 100 with streak 3, day 101 gives 4 and day 102 gives 1.
  streak = (last > 0 && day == last + 1 && streak > 0) ? streak + 1 : 1;
  Store().SetInt(LAST_WON_DAY_KEY, day);
  Store().SetInt(STREAK_KEY, streak);
  if (streak > Best()) Store().SetInt(BEST_STREAK_KEY, streak);
  return streak;
}

int DailyStreak::Current(int today) {
  const int last = Store().GetInt(LAST_WON_DAY_KEY, 0);
  // Last won on 100: day 101 still shows the streak, as its puzzle can yet extend it.
  if (last <= 0 || today > last + 1) return 0;
  return std::max(0, Store().GetInt(STREAK_KEY, 0));
}

int DailyStreak::Best() {
  return std::max(0, Store().GetInt(BEST_STREAK_KEY, 0));
}

bool DailyStreak::WonOn(int day) {
  // An absent key reads 0, which day 0 would otherwise match.
  return day > 0 && Store().GetInt(LAST_WON_DAY_KEY, 0) == day;
}
