// A seeded random source for content generation: xoshiro256** seeded through SplitMix64.
// Its own arithmetic on integers only, so the same seed gives the same levels with every
// compiler and standard library (std:: distributions differ between libraries).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace level_tools {

class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed);

  uint64_t Next();
  // Uniform in [0, bound); bound must be positive.
  uint32_t Below(uint32_t bound);
  // Uniform in [lo, hi] (inclusive).
  int Range(int lo, int hi);
  // Uniform in [0, 1) with 53 bits.
  double Unit();
  double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  bool Chance(double p) { return Unit() < p; }

  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) {
      const size_t j = Below(static_cast<uint32_t>(i));
      std::swap(items[i - 1], items[j]);
    }
  }

 private:
  uint64_t s_[4];
};

// A seed derived from a base seed and a stream number (a level number), so each level has its
// own stream and changing one level's generation leaves the others alone.
uint64_t DeriveSeed(uint64_t base, uint64_t stream);

}  // namespace level_tools
