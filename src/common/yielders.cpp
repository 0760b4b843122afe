#include "common/yielders.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/log.h"

namespace {

struct DelayCache {
  DelayCache() { byDuration.reserve(32); }
  // Node-based: the wait objects keep their addresses while the cache grows.
  std::unordered_map<float, const eng::WaitForSeconds> byDuration;
};

DelayCache& Cache() {
  static DelayCache cache;
  return cache;
}

// The cache key: widened, scaled to hundredths, rounded, scaled back and narrowed. nearbyint
// under the default rounding mode sends an exact half to the even integer.
float RoundedSeconds(float seconds) {
  return static_cast<float>(std::nearbyint(static_cast<double>(seconds) * 100.0) / 100.0);
}

}  // namespace

const eng::WaitForSeconds* Yielders::Get(float seconds) {
  if (!std::isfinite(seconds)) {
    eng::LogError("Yielders::Get: duration " + std::to_string(seconds) +
                  " is not a finite number; waiting 0 s");
    seconds = 0.0f;
  }
  const float key = RoundedSeconds(seconds);
  auto& entries = Cache().byDuration;
  auto it = entries.find(key);
  if (it == entries.end()) {
    it = entries.emplace(key, eng::WaitForSeconds{key}).first;
  }
  return &it->second;
}

const eng::WaitForEndOfFrame* Yielders::EndOffFrame() {
  static const eng::WaitForEndOfFrame endOfFrame{};
  return &endOfFrame;
}
