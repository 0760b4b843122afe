// LevelLibrary: the level templates of a levels folder for the world's resource look-ups, with
// reading ahead off the main thread.
//
//   levels::LevelLibrary library("content/levels", "content");
//   world.SetResourceProvider(library.Provider());
//   world.SetResourcePrefetcher(library.Prefetcher());
//   world.PrefetchResource("Prefabs/Level/Lv8");   // lv8.json read and its pictures decoded now,
//   ...                                            // on a worker thread
//   world.LoadResource("Prefabs/Level/Lv8");       // only the template is built here
//
// "Prefabs/Level/Lv" + n maps to <levels>/lv<n>.json as level_resources.h describes (plain
// decimal numbers only; missing files answer none with an information line; malformed ones
// with an error line naming the file and the field). A read ahead parses the file and decodes
// every picture it names (engine/image_store.h) so that building the level and drawing its
// first frame touch no file; LoadResource waits for a read that is still running. Reading a
// level now (ReadNow) does the same on the calling thread, for a loader that runs on one.
// On a host whose content arrives after start (engine/content_source.h) the library asks the
// content source which level files the host has, and Ready() asks it for a level's file and
// pictures: false until they are all at hand (or given up on), so the game can wait for them
// instead of building a level without paper.
// The library must outlive the world's use of its provider and prefetcher; a provider made by
// MakeLevelResourceProvider keeps a library of its own alive, and reads no pictures ahead.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/world.h"
#include "level/level_file.h"
#include "level/level_resources.h"

namespace levels {

class LevelLibrary {
 public:
  LevelLibrary(std::filesystem::path levelsDir, std::string contentRoot);
  ~LevelLibrary();
  LevelLibrary(const LevelLibrary&) = delete;
  LevelLibrary& operator=(const LevelLibrary&) = delete;

  ResourceProvider Provider();
  eng::World::ResourcePrefetcher Prefetcher();
  eng::World::ResourceReadiness Readiness();

  bool Exists(int number) const;
  // N of the run of levels 1..N that have files (0 when level 1 has none), found in about
  // 2 log2 N look-ups: levels past a gap in the numbers are not seen.
  int LastOfRun() const;
  // True when level `number`'s file and pictures can be read now: always without a content
  // source; with one, each is requested and the answer is true once none is still on its way.
  bool Ready(int number);
  // Reads level `number` and decodes its pictures on this thread; false when there is no file.
  bool ReadNow(int number);
  // Starts ReadNow on a worker thread; false when there is no file.
  bool ReadAhead(int number);
  // Levels read (or being read) and not yet built.
  size_t WaitingCount() const;

  const std::filesystem::path& levelsDir() const { return levelsDir_; }

  // The templates of the levels folder without the reading ahead: a provider owning its library.
  friend ResourceProvider MakeLevelResourceProvider(std::filesystem::path levelsDir);

 private:
  struct Entry;
  std::shared_ptr<Entry> Read(int number) const;
  eng::GameObject* Build(eng::World& world, int number);
  eng::GameObject* Provide(eng::World& world, std::string_view path);

  std::filesystem::path levelsDir_;
  std::string contentRoot_;
  mutable std::mutex mutex_;
  std::map<int, std::shared_ptr<Entry>> waiting_;
  std::map<int, std::set<std::string>> texturesOf_;  // pictures of levels asked about by Ready()
};

ResourceProvider MakeLevelResourceProvider(std::filesystem::path levelsDir);

}  // namespace levels
