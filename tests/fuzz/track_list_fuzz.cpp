// The music's track list (content/music/tracks.json): any bytes as the file. Whatever it holds,
// reading it must not fault, and every track it gives is a plain file in the music folder or an
// empty entry that plays nothing.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "fuzz_check.h"
#include "settings/music_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path root =
      fs::temp_directory_path() / ("creasely-fuzz-tracks-" + std::to_string(getpid()));
  fs::create_directories(root / "music");
  {
    std::ofstream out(root / "music" / "tracks.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  eng::LogCapture quiet;
  const std::string prefix = (root / "music").string() + "/";
  for (const std::string& track : MusicManager::ReadTrackList(root.string())) {
    if (track.empty()) continue;
    FUZZ_CHECK(track.rfind(prefix, 0) == 0);
    const std::string name = track.substr(prefix.size());
    FUZZ_CHECK(!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..");
  }
  return 0;
}
