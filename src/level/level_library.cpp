/*
 * Finds numbered level files, reads them ahead or on demand, and builds level templates from them.
 * A finished or running read waits in a map under its number until Build takes it out; if none
 * waits, Build reads the file itself. The mutex guards that map, and Read takes no lock, so it can
 * run on a worker. The callbacks made by Provider, Readiness and Prefetcher hold a plain pointer
 * to the library, which must outlive them.
 */
#include "level/level_library.h"

#include <climits>
#include <cstdint>
#include <set>
#include <system_error>
#include <utility>

#include "engine/background_job.h"
#include "engine/content_source.h"
#include "engine/image_store.h"
#include "engine/log.h"
#include "level/level_builder.h"

namespace levels {

// `job` stands after `result` because members are destroyed in reverse order: the wait for the
// worker ends before the result it writes to goes away.
struct LevelLibrary::Entry {
  LevelLoadResult result;
  std::unique_ptr<eng::BackgroundJob> job;  // none when read on the calling thread
};

LevelLibrary::LevelLibrary(std::filesystem::path levelsDir, std::string contentRoot)
    : levelsDir_(std::move(levelsDir)), contentRoot_(std::move(contentRoot)) {}

LevelLibrary::~LevelLibrary() = default;  // waits for reads still running

namespace {

// A texture used by several faces appears once, and the empty name is dropped so that it is never
// requested or preloaded.
std::set<std::string> TexturesOf(const LevelFile& level) {
  std::set<std::string> textures{level.picture.face.texture};
  for (const PartDef& part : level.parts) {
    textures.insert(part.back.texture);
    textures.insert(part.front.texture);
  }
  textures.erase(std::string());
  return textures;
}

}  // namespace

bool LevelLibrary::Exists(int number) const {
  if (number < 1) return false;
  const std::filesystem::path file = LevelFilePath(levelsDir_, number);
  // A host that fetches files as they are wanted knows what it has before it has it.
  if (const eng::ContentSource* source = eng::CurrentContentSource()) return source->Ships(file.string());
  // With an error code the check does not throw; a path that cannot be examined counts as missing.
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

bool LevelLibrary::Ready(int number) {
  eng::ContentSource* source = eng::CurrentContentSource();
  // True means there is nothing to wait for, which includes a level that does not exist.
  if (!source || !Exists(number)) return true;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (waiting_.count(number)) return true;
  }
  // The level file has to arrive first, since it names the textures. Those names are kept, so
  // asking again does not parse the file again.
  if (!source->Request(LevelFilePath(levelsDir_, number).string())) return false;
  auto known = texturesOf_.find(number);
  if (known == texturesOf_.end()) {
    const LevelLoadResult loaded = LoadLevelFile(LevelFilePath(levelsDir_, number));
    // A file that cannot be read is the builder's to report; nothing more will arrive for it.
    if (!loaded.ok()) return true;
    known = texturesOf_.emplace(number, TexturesOf(*loaded.level)).first;
  }
  bool all = true;
  // Request stands left of `&&` so that every texture is asked for, even after one has answered
  // false. The other way round, they would be fetched one after another.
  for (const std::string& texture : known->second) all = source->Request(contentRoot_ + "/" + texture) && all;
  return all;
}

// Relies on the numbers running from 1 without a gap. For levels 1 to 10, doubling stops with low
// 8 and high 16; then 12 is missing, 10 exists and 11 is missing, which leaves 10. The 64-bit
// bounds let `high` pass INT_MAX without overflow.
int LevelLibrary::LastOfRun() const {
  if (!Exists(1)) return 0;
  // Doubling finds a number past the run, bisection its last number.
  int64_t low = 1;
  int64_t high = 2;
  while (high <= INT_MAX && Exists(static_cast<int>(high))) {
    low = high;
    high *= 2;
  }
  while (high - low > 1) {
    const int64_t mid = low + (high - low) / 2;
    if (Exists(static_cast<int>(mid))) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return static_cast<int>(low);
}

// Runs on the calling thread or on a worker, so it keeps away from `waiting_` and `texturesOf_`. A
// failed read still gives an entry, and its error is logged by Build.
std::shared_ptr<LevelLibrary::Entry> LevelLibrary::Read(int number) const {
  auto entry = std::make_shared<Entry>();
  entry->result = LoadLevelFile(LevelFilePath(levelsDir_, number));
  if (entry->result.ok()) {
    // Without a content root the pictures are left to the renderer's own reads.
    if (!contentRoot_.empty()) {
      for (const std::string& texture : TexturesOf(*entry->result.level))
        eng::PreloadImage(contentRoot_, texture);
    }
  }
  return entry;
}

// True says that the file exists and an entry waits, not that it could be read. The lock is
// released during the read; if another entry got in meanwhile, emplace keeps that one.
bool LevelLibrary::ReadNow(int number) {
  if (!Exists(number)) return false;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (waiting_.count(number)) return true;
  }
  std::shared_ptr<Entry> entry = Read(number);
  std::lock_guard<std::mutex> hold(mutex_);
  waiting_.emplace(number, std::move(entry));
  return true;
}

bool LevelLibrary::ReadAhead(int number) {
  if (!Exists(number)) return false;
  // Content still on its way is read once it is there, when the level is built.
  if (!Ready(number)) return true;
  std::lock_guard<std::mutex> hold(mutex_);
  if (waiting_.count(number)) return true;
  auto entry = std::make_shared<Entry>();
  // The worker fills the entry's result; the main thread reads it only once the job is done.
  Entry* target = entry.get();
  // The job gets a plain pointer because the entry owns the job, and a shared one would keep both
  // alive for good. Moving the shared pointer into the map leaves the entry at the same address.
  entry->job = std::make_unique<eng::BackgroundJob>([this, target, number] {
    std::shared_ptr<Entry> read = Read(number);
    target->result = std::move(read->result);
  });
  waiting_.emplace(number, std::move(entry));
  return true;
}

size_t LevelLibrary::WaitingCount() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return waiting_.size();
}

// The entry leaves the map for good, so building the same number again reads the file again. Null
// is returned, with a log line, when the file is missing, its content is refused or the dashed
// line cannot be had.
eng::GameObject* LevelLibrary::Build(eng::World& world, int number) {
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    auto it = waiting_.find(number);
    if (it != waiting_.end()) {
      entry = std::move(it->second);
      waiting_.erase(it);
    }
  }
  // Done after the lock is released, so a slow read holds up no other caller, and before the first
  // look at `result`.
  if (entry && entry->job) entry->job.reset();  // waits for a read still running
  const std::filesystem::path file = LevelFilePath(levelsDir_, number);
  if (!entry) {
    if (!Exists(number)) {
      eng::LogInfo("no level file " + eng::QuoteForLog(file.string(), 400) + " for level " +
                   std::to_string(number));
      return nullptr;
    }
    entry = Read(number);
  }
  if (!entry->result.ok()) {
    eng::LogError("level " + std::to_string(number) + " not loaded: " + entry->result.error + " (" +
                  eng::QuoteForLog(file.string(), 400) + ")");
    return nullptr;
  }
  for (const std::string& warning : entry->result.level->warnings) eng::LogWarning(warning);
  eng::GameObject* dash = world.LoadResource(kDashedLineResource);
  if (!dash) {
    eng::LogError("level " + std::to_string(number) + " not loaded: no dashed-line template");
    return nullptr;
  }
  return &BuildLevelTemplate(world, *entry->result.level, "Lv" + std::to_string(number), *dash);
}

// Paths without the level prefix get null silently, as they are not this library's. A path with
// the prefix but no valid number is logged.
eng::GameObject* LevelLibrary::Provide(eng::World& world, std::string_view path) {
  if (path == kDashedLineResource) return &BuildDashedLineTemplate(world);
  if (path.substr(0, kLevelResourcePrefix.size()) != kLevelResourcePrefix) return nullptr;
  const std::optional<int> number = ParseLevelResourcePath(path);
  if (!number) {
    eng::LogError("no level template at " + eng::QuoteForLog(path) +
                  ": the level number must be plain decimal digits, 1 to 2147483647");
    return nullptr;
  }
  return Build(world, *number);
}

ResourceProvider LevelLibrary::Provider() {
  return [this](eng::World& world, std::string_view path) { return Provide(world, path); };
}

// The empty content root makes Read skip the preloading. The callback shares ownership of the
// library and so keeps it alive.
ResourceProvider MakeLevelResourceProvider(std::filesystem::path levelsDir) {
  auto library = std::make_shared<LevelLibrary>(std::move(levelsDir), std::string());
  return [library](eng::World& world, std::string_view path) { return library->Provide(world, path); };
}

eng::World::ResourceReadiness LevelLibrary::Readiness() {
  return [this](eng::World&, std::string_view path) -> bool {
    const std::optional<int> number = ParseLevelResourcePath(path);
    // A path that names no level counts as ready, so loading goes ahead and Provide gives the
    // answer.
    return !number || Ready(*number);
  };
}

eng::World::ResourcePrefetcher LevelLibrary::Prefetcher() {
  return [this](eng::World&, std::string_view path) -> bool {
    const std::optional<int> number = ParseLevelResourcePath(path);
    return number && ReadAhead(*number);
  };
}

}  // namespace levels
