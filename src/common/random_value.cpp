#include "common/random_value.h"

#include "engine/random.h"

float RandomValue::GetValue() const {
  // The engine's range returns its first bound for a reversed range; the values lie between
  // the two bounds whichever way round they are given.
  return min <= max ? eng::RandomRange(min, max) : eng::RandomRange(max, min);
}
