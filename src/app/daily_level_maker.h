// The puzzle of the day as the game makes it on the device: the level generator's daily
// puzzle (tools/lib/daily_puzzle.h) over the shipped content, and the device's date.
//
//   control.maker = app::MakeDailyLevelMaker(content.root());
//   control.today = app::TodayOnThisDevice;
//
// On a host that fetches content as it is wanted (the web page), the maker first asks for the
// files making the puzzle reads and answers "not yet" until they are there.
#pragma once

#include <functional>
#include <string>

#include "level/daily_puzzle_control.h"

namespace app {

std::function<DailyLevelMade(int day)> MakeDailyLevelMaker(std::string contentRoot);
// The device's local date, as days since 1970-01-01: the day's puzzle is the same for everyone
// whose calendar shows that date.
int TodayOnThisDevice();

}  // namespace app
