// The puzzle of the day: one level made on the device from the date alone, so every player gets
// the same sheet on the same day, on every platform.
//
//   const int64_t day = level_tools::DaysFromCivil(2026, 12, 25);   // days since 1970-01-01
//   level_tools::DailyPuzzle daily = level_tools::MakeDailyPuzzle(day, "content");
//   if (daily.ok()) Play(daily.text);                                 // a level file's text
//
// The day picks everything from integers: the generator's seed (a stream of its own per day),
// the picture (from pictures/index.txt), and the difficulty, which climbs from Monday to Sunday.
// The generator's seeded random source is integer-only, and the geometry uses only the basic
// operations of IEEE doubles, so one day gives the same bytes wherever it is made. The level is
// checked by the solver (a winning order exists and a finger can play it); a day whose design
// fails that takes the next stream of the same day.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace level_tools {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar (negative before).
int64_t DaysFromCivil(int64_t year, int month, int day);
// Monday 0 ... Sunday 6.
int Weekday(int64_t day);

struct DailyPuzzle {
  int64_t day = 0;
  std::string picture;  // the picture's name
  int recipeLevel = 0;  // the difficulty, as a place on the main levels' curve
  std::string text;     // the level file; "" when none could be made
  std::string error;
  bool ok() const { return !text.empty(); }
};

DailyPuzzle MakeDailyPuzzle(int64_t day, const std::filesystem::path& contentDir);

// The content files (paths relative to the content folder) making `day`'s puzzle reads, for a
// host that fetches files as they are wanted: the picture index first, then, once it can be
// read, the day's pictures and the paper textures.
std::vector<std::string> DailyPuzzleFiles(int64_t day, const std::filesystem::path& contentDir);

// FNV-1a, 64 bits: a fingerprint of a day's level for tests and logs.
uint64_t Fingerprint(const std::string& text);

}  // namespace level_tools
