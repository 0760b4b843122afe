/*
 * Makes heap tickers that count calls in the base's field, readable without knowing the hidden
 * type.
 */
#include "dispatch_floor.h"

namespace bench_floor {
namespace {
struct Ticker final : VirtualTicker {
  void Update() override { ++ticks; }
};
}  // namespace

std::unique_ptr<VirtualTicker> MakeTicker() {
  return std::make_unique<Ticker>();
}

}  // namespace bench_floor
