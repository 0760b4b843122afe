#include "daily_puzzle.h"

#include "level/level_file.h"
#include "level_generator.h"
#include "level_model.h"
#include "level_solver.h"
#include "paper_style.h"
#include "seeded_random.h"
#include "touch_solution.h"

namespace level_tools {
namespace {

constexpr uint64_t kDailySeed = 0x6372656173656c79ull;
// Streams tried for one day before it gives up; nearly every day takes the first.
constexpr int kStreamsPerDay = 4;
// Monday plays like level 24 of the main curve (the second block's gentle start), Sunday like
// level 42 (its top).
constexpr int kMondayLevel = 24;
constexpr int kLevelsPerWeekday = 3;

uint64_t StreamSeed(int64_t day, int stream) {
  return DeriveSeed(kDailySeed + static_cast<uint64_t>(stream), static_cast<uint64_t>(day));
}

// The picture of one stream of a day: the first draw of the stream's own random source.
const std::string& PictureOf(const std::vector<std::string>& pictures, uint64_t seed) {
  SeededRandom pick(seed);
  return pictures[pick.Below(static_cast<uint32_t>(pictures.size()))];
}

int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// A solver's verdict on the file as the game will read it.
bool Playable(const std::string& text, std::string& problem) {
  const levels::LevelLoadResult parsed = levels::ParseLevelFile(text, "daily.json");
  if (!parsed.ok()) {
    problem = parsed.error;
    return false;
  }
  const WinSearch win = FindWinningOrder(MakeLevelDef(*parsed.level));
  if (win.verdict != Verdict::Solvable) {
    problem = std::string("the solver finds the level ") + VerdictName(win.verdict);
    return false;
  }
  if (!SolveByTouch(*parsed.level).found) {
    problem = "no winning order a finger can play";
    return false;
  }
  return true;
}

}  // namespace

int64_t DaysFromCivil(int64_t year, int month, int day) {
  // Howard Hinnant's days_from_civil: eras of 400 years, March-based years.
  year -= month <= 2;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yoe = year - era * 400;
  const int64_t mp = (month + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int Weekday(int64_t day) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((day % 7) + 7 + 3) % 7);
}

DailyPuzzle MakeDailyPuzzle(int64_t day, const std::filesystem::path& contentDir) {
  DailyPuzzle daily;
  daily.day = day;
  std::string error;
  const std::vector<std::string> pictures = ReadPictureIndex(contentDir, error);
  if (pictures.empty()) {
    daily.error = error;
    return daily;
  }
  daily.recipeLevel = kMondayLevel + kLevelsPerWeekday * Weekday(day);
  for (int stream = 0; stream < kStreamsPerDay; ++stream) {
    const uint64_t seed = StreamSeed(day, stream);
    daily.picture = PictureOf(pictures, seed);
    SingleLevelOptions options;
    options.seed = seed;
    options.recipeLevel = daily.recipeLevel;
    options.picture = daily.picture;
    options.contentDir = contentDir;
    std::string text = GenerateSingleLevel(options, error);
    if (text.empty()) continue;
    if (!Playable(text, error)) continue;
    daily.text = std::move(text);
    daily.error.clear();
    return daily;
  }
  daily.error = "no puzzle for day " + std::to_string(day) + ": " + error;
  return daily;
}

std::vector<std::string> DailyPuzzleFiles(int64_t day, const std::filesystem::path& contentDir) {
  std::vector<std::string> files{"pictures/index.txt"};
  std::error_code ec;
  if (!std::filesystem::exists(contentDir / files[0], ec)) return files;
  std::string error;
  const std::vector<std::string> pictures = ReadPictureIndex(contentDir, error);
  if (pictures.empty()) return files;
  for (int stream = 0; stream < kStreamsPerDay; ++stream)
    files.push_back("pictures/" + PictureOf(pictures, StreamSeed(day, stream)) + ".png");
  for (int i = 0; i < PaperStyleCount(); ++i)
    files.push_back("levels/paper/" + PaperStyleAt(i).name + ".png");
  return files;
}

uint64_t Fingerprint(const std::string& text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace level_tools
