/*
 * Draws floats and integers from one process-wide 64-bit Mersenne Twister that starts from a fixed
 * seed, so each result depends on the draws made since the last seeding.
 */
#include "engine/random.h"

#include <random>

namespace eng {
namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 generator(0x5eed);
  return generator;
}
}  // namespace

void SeedRandom(uint64_t seed) {
  Generator().seed(seed);
}

float RandomRange(float min, float max) {
  // Written as a negation so that a NaN bound also returns here, without advancing the stream.
  if (!(min < max)) return min;
  // 24 random bits over [0, 2^24] inclusive give every float step of [0, 1] with both ends.
  std::uniform_int_distribution<uint32_t> bits(0, 1u << 24);
  const float unit = static_cast<float>(bits(Generator())) / static_cast<float>(1u << 24);
  const float value = min + (max - min) * unit;
  // Rounding in the sum may land just above max.
  return value > max ? max : value;
}

int RandomRangeInt(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
  return dist(Generator());
}

}  // namespace eng
