// Small value handles: a slot index and a generation, with generation 0 meaning none.
// The generation of a slot goes up every time the slot is freed, so a stale handle never reaches
// the thing that took its place; asking a stale handle answers "none", it never crashes.
#pragma once

#include <cstdint>

namespace eng {

template <class Tag>
struct Id {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: none

  bool IsNone() const { return generation == 0; }
  friend bool operator==(Id a, Id b) { return a.index == b.index && a.generation == b.generation; }
  friend bool operator!=(Id a, Id b) { return !(a == b); }
  friend bool operator<(Id a, Id b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
  }
};

struct ObjectTag {};
struct ComponentTag {};
struct RoutineTag {};
struct TweenTag {};

using ObjectId = Id<ObjectTag>;
using ComponentId = Id<ComponentTag>;
using RoutineId = Id<RoutineTag>;
using TweenId = Id<TweenTag>;

}  // namespace eng
