/*
 * Produces repeatable random numbers from a 64-bit seed. SplitMix64 spreads the seed over the
 * state words, Next steps them as xoshiro256**, and the other methods shape its output. Each draw
 * advances the shared state, so the order of calls decides the values.
 */
#include "seeded_random.h"

namespace level_tools {
namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) {
  // k must be 1 to 63, as shifting by 64 is undefined.
  return (x << k) | (x >> (64 - k));
}

}  // namespace

SeededRandom::SeededRandom(uint64_t seed) {
  uint64_t state = seed;
  for (uint64_t& word : s_) word = SplitMix64(state);
}

uint64_t SeededRandom::Next() {
  const uint64_t result = RotateLeft(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = RotateLeft(s_[3], 45);
  return result;
}

uint32_t SeededRandom::Below(uint32_t bound) {
  // Lemire's multiply-shift with rejection: unbiased and the same everywhere.
  uint64_t m = (Next() >> 32) * bound;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < bound) {
    // Unsigned -bound is 2^32 - bound, so this is 2^32 mod bound: for 3 it is 1, and only low = 0
    // is redrawn.
    const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
    while (low < threshold) {
      m = (Next() >> 32) * bound;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

// Both ends are included; an empty or single-value range returns lo without using a draw.
int SeededRandom::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  return lo + static_cast<int>(Below(static_cast<uint32_t>(hi - lo + 1)));
}

double SeededRandom::Unit() {
  // The top 53 bits times 2^-53 give a value from 0 up to, but not including, 1.
  return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

uint64_t DeriveSeed(uint64_t base, uint64_t stream) {
  // The multiplier is odd, so different streams of one base start from different states.
  uint64_t state = base ^ (stream * 0xd1b54a32d192ed03ULL);
  SplitMix64(state);
  return SplitMix64(state);
}

}  // namespace level_tools
