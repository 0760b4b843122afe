/*
 * Supplies a callback that turns a day number into level text, and the local day number to call it
 * with. Where a content source exists, the callback requests the files first and returns pending
 * if one is missing; nothing resumes it, so the caller has to call again. Otherwise it generates
 * the puzzle within the call and returns text or an error.
 */
#include "app/daily_level_maker.h"

#include <ctime>
#include <filesystem>

#include "engine/content_source.h"
#include "engine/log.h"
#include "lib/daily_puzzle.h"

namespace app {

std::function<DailyLevelMade(int day)> MakeDailyLevelMaker(std::string contentRoot) {
  return [root = std::move(contentRoot)](int day) {
    DailyLevelMade made;
    if (eng::ContentSource* source = eng::CurrentContentSource()) {
      // Asked for all at once, so they arrive together; the list grows once the index is in.
      bool missing = false;
      for (const std::string& file : level_tools::DailyPuzzleFiles(day, root)) {
        if (!source->Request((std::filesystem::path(root) / file).string())) missing = true;
      }
      if (missing) {
        made.pending = true;
        return made;
      }
    }
    const level_tools::DailyPuzzle daily = level_tools::MakeDailyPuzzle(day, root);
    if (!daily.ok()) {
      made.error = daily.error;
      return made;
    }
    eng::LogInfo("puzzle of the day " + std::to_string(day) + ": " + daily.picture + ", like level " +
                 std::to_string(daily.recipeLevel));
    made.text = daily.text;
    return made;
  };
}

int TodayOnThisDevice() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the local time can't be worked out, the UTC day is used: seconds since 1970 divided by the
  // 86400 in a day.
  if (!localtime_r(&now, &local)) return static_cast<int>(now / 86400);
  // tm_year counts from 1900 and tm_mon from 0, so 2 January 1970 arrives as 70, 0, 2 and is
  // passed as 1970, 1, 2.
  return static_cast<int>(level_tools::DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
}

}  // namespace app
