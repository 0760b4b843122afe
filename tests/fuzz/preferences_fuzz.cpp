// The preferences store opened on a file holding any bytes. Whatever the file held, opening
// must not fault; a file the store gives up on must be moved aside with its bytes intact, never
// deleted or rewritten; and a value set afterwards must be there when the store is opened again.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log.h"
#include "fuzz_check.h"
#include "platform/sqlite/sqlite_preferences.h"

namespace {

namespace fs = std::filesystem;

const fs::path& WorkDir() {
  static const fs::path dir = fs::temp_directory_path() / ("creasely-fuzz-prefs-" + std::to_string(getpid()));
  return dir;
}

std::vector<char> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::LogCapture quiet;
  std::error_code ec;
  fs::remove_all(WorkDir(), ec);
  fs::create_directories(WorkDir());
  const fs::path file = WorkDir() / "prefs.sqlite";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  bool saved = false;
  {
    std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(file.string());
    FUZZ_CHECK(prefs != nullptr);
    prefs->GetInt("Level", 0);
    prefs->GetString("Name", "");
    prefs->HasKey("Sound");
    prefs->SetInt("fuzz.saved", 1234);
    prefs->SetString("fuzz.text", "kept");
    FUZZ_CHECK(prefs->GetInt("fuzz.saved", 0) == 1234);
    saved = prefs->IsPersistent();
  }

  // A store moved aside keeps the bytes it had.
  const std::vector<char> original(reinterpret_cast<const char*>(data),
                                   reinterpret_cast<const char*>(data) + size);
  for (const fs::directory_entry& entry : fs::directory_iterator(WorkDir())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("prefs.sqlite.corrupt-", 0) != 0 || name.find("-wal") != std::string::npos ||
        name.find("-journal") != std::string::npos || name.find("-shm") != std::string::npos) {
      continue;
    }
    FUZZ_CHECK(ReadAll(entry.path()) == original);
  }

  {
    std::unique_ptr<eng::SqlitePreferences> again = eng::SqlitePreferences::Open(file.string());
    if (saved && again->IsPersistent()) {
      FUZZ_CHECK(again->GetInt("fuzz.saved", 0) == 1234);
      FUZZ_CHECK(again->GetString("fuzz.text", "") == "kept");
    }
  }
  fs::remove_all(WorkDir(), ec);
  return 0;
}
