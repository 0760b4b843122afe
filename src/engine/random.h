// The host's shared random generator: one seeded stream for the whole game, so a headless run
// with the same seed repeats exactly.
#pragma once

#include <cstdint>

namespace eng {

void SeedRandom(uint64_t seed);
// A uniformly distributed float in [min, max], both ends included.
float RandomRange(float min, float max);
// A uniformly distributed integer in [min, max), as the host's integer range is.
int RandomRangeInt(int min, int maxExclusive);

}  // namespace eng
