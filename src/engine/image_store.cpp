/*
 * Passes decoded pictures from loading threads to the renderer through one process-wide store,
 * with a single mutex around every access. A path is waiting, taken or neither, but not both:
 * taking a picture marks its path, and PreloadImage then refuses it until the mark is removed.
 * Pictures queue in the order their decoding finished.
 */
#include "engine/image_store.h"

#include <deque>
#include <mutex>
#include <set>
#include <utility>

#include "engine/texture_file.h"

namespace eng {
namespace {

struct Waiting {
  std::string path;
  DecodedImage image;
};

struct Store {
  std::mutex mutex;
  std::deque<Waiting> waiting;  // oldest first
  std::set<std::string, std::less<>> taken;
  size_t decoding = 0;
};

Store& TheStore() {
  // Built on first use; the language makes that initialisation thread-safe.
  static Store store;
  return store;
}

// The caller must already hold the store's mutex.
bool IsWaiting(const Store& store, const std::string& path) {
  for (const Waiting& w : store.waiting) {
    if (w.path == path) return true;
  }
  return false;
}

}  // namespace

bool PreloadImage(const std::string& contentRoot, const std::string& path) {
  if (path.empty() || path[0] == '#') return false;
  Store& store = TheStore();
  {
    std::lock_guard<std::mutex> hold(store.mutex);
    if (store.taken.count(path)) return false;
    if (IsWaiting(store, path)) return true;
    // Counted before the lock is released and uncounted on success and failure alike, so
    // PreloadsInProgress covers the whole decode.
    ++store.decoding;
  }
  // Decoding runs outside the lock: the renderer never waits on a loader's decode. The file is
  // read under the same limits as the renderer's own reads (engine/texture_file.h).
  TexturePixels pixels;
  const bool decoded = LoadTexturePixels(contentRoot, path, pixels).empty();
  std::lock_guard<std::mutex> hold(store.mutex);
  --store.decoding;
  if (!decoded) return false;
  Waiting entry{path, DecodedImage{pixels.width, pixels.height, std::move(pixels.rgba)}};
  // Checked again because another thread may have queued or taken the path during the decode. This
  // copy is then dropped, and the result is true only if the other one is still waiting.
  if (store.taken.count(path) || IsWaiting(store, path)) return !store.taken.count(path);
  // With 32 already waiting, the new one makes 33 and the front one is dropped.
  store.waiting.push_back(std::move(entry));
  while (store.waiting.size() > kMaxWaitingImages) store.waiting.pop_front();
  return true;
}

std::optional<DecodedImage> TakePreloadedImage(const std::string& path) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.mutex);
  // Marked even when nothing waits, so a decode of this path still running is discarded when it
  // finishes.
  store.taken.insert(path);
  for (auto it = store.waiting.begin(); it != store.waiting.end(); ++it) {
    if (it->path != path) continue;
    DecodedImage image = std::move(it->image);
    store.waiting.erase(it);
    return image;
  }
  return std::nullopt;
}

std::optional<PreloadedImage> TakeOldestPreloadedImage() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.mutex);
  if (store.waiting.empty()) return std::nullopt;
  Waiting& oldest = store.waiting.front();
  // The path is copied into the set before the next line moves it out of the entry.
  store.taken.insert(oldest.path);
  PreloadedImage out{std::move(oldest.path), std::move(oldest.image)};
  store.waiting.pop_front();
  return out;
}

size_t PreloadedImageCount() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.mutex);
  return store.waiting.size();
}

size_t PreloadsInProgress() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.mutex);
  return store.decoding;
}

void ForgetTakenImage(const std::string& path) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.mutex);
  store.taken.erase(path);
}

void DropWaitingImages() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.mutex);
  // Decodes in progress are not cancelled and may still queue their pictures afterwards.
  store.waiting.clear();
}

void ClearPreloadedImages() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.mutex);
  store.waiting.clear();
  store.taken.clear();
}

}  // namespace eng
