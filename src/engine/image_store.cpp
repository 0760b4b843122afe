#include "engine/image_store.h"

#include <deque>
#include <mutex>
#include <set>
#include <utility>

#include <stb_image.h>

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
};

Store& TheStore() {
  static Store store;
  return store;
}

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
  }
  const std::string file = path[0] == '/' || contentRoot.empty() ? path : contentRoot + "/" + path;
  int w = 0, h = 0, channels = 0;
  // Decoding runs outside the lock: the renderer never waits on a loader's decode.
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) return false;
  Waiting entry{path, DecodedImage{w, h, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(w) * h * 4)}};
  stbi_image_free(pixels);
  std::lock_guard<std::mutex> hold(store.mutex);
  if (store.taken.count(path) || IsWaiting(store, path)) return !store.taken.count(path);
  store.waiting.push_back(std::move(entry));
  while (store.waiting.size() > kMaxWaitingImages) store.waiting.pop_front();
  return true;
}

std::optional<DecodedImage> TakePreloadedImage(const std::string& path) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.mutex);
  store.taken.insert(path);
  for (auto it = store.waiting.begin(); it != store.waiting.end(); ++it) {
    if (it->path != path) continue;
    DecodedImage image = std::move(it->image);
    store.waiting.erase(it);
    return image;
  }
  return std::nullopt;
}

size_t PreloadedImageCount() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.mutex);
  return store.waiting.size();
}

void DropWaitingImages() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.mutex);
  store.waiting.clear();
}

void ClearPreloadedImages() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.mutex);
  store.waiting.clear();
  store.taken.clear();
}

}  // namespace eng
