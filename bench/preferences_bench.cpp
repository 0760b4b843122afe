// Cost of one preferences read and one write, in memory and in the SQLite file (each write there
// is synced to disk before it returns).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/memory_preferences.h"
#include "platform/sqlite/sqlite_preferences.h"

namespace {

struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "creasely-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

// A store with the game's usual keys in it, so reads look up among realistic neighbours.
void Fill(eng::Preferences& prefs) {
  for (int i = 0; i < 16; ++i) {
    prefs.SetInt("Track" + std::to_string(i) + "Status", 0);
    prefs.SetInt("Themes" + std::to_string(i) + "Status", 0);
  }
  prefs.SetInt("CurrentLevel", 37);
}

void RunGetInt(benchmark::State& state, eng::Preferences& prefs) {
  Fill(prefs);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("Track12Status", -1));
}

void RunSetInt(benchmark::State& state, eng::Preferences& prefs) {
  Fill(prefs);
  int32_t level = 0;
  for (auto _ : state) prefs.SetInt("CurrentLevel", ++level);
}

void BM_PrefMemoryGetInt(benchmark::State& state) {
  eng::MemoryPreferences prefs;
  RunGetInt(state, prefs);
}

void BM_PrefMemorySetInt(benchmark::State& state) {
  eng::MemoryPreferences prefs;
  RunSetInt(state, prefs);
}

void BM_PrefSqliteGetInt(benchmark::State& state) {
  ScratchFolder folder;
  RunGetInt(state, *eng::SqlitePreferences::Open(folder.path + "/preferences.sqlite3"));
}

void BM_PrefSqliteSetInt(benchmark::State& state) {
  ScratchFolder folder;
  RunSetInt(state, *eng::SqlitePreferences::Open(folder.path + "/preferences.sqlite3"));
}

}  // namespace

BENCHMARK(BM_PrefMemoryGetInt);
BENCHMARK(BM_PrefMemorySetInt);
BENCHMARK(BM_PrefSqliteGetInt);
BENCHMARK(BM_PrefSqliteSetInt)->Unit(benchmark::kMicrosecond);
