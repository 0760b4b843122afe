// The floor of update dispatch: objects called through their vtable. The objects are made in
// dispatch_floor.cpp, so the loop that calls them (engine_bench.cpp) cannot see their type and
// makes a real indirect call for each, as the world's update loop does.
#pragma once

#include <memory>

namespace bench_floor {

struct VirtualTicker {
  virtual ~VirtualTicker() = default;
  virtual void Update() = 0;
  int ticks = 0;
};

std::unique_ptr<VirtualTicker> MakeTicker();

}  // namespace bench_floor
