// Yielders: shared wait objects for timed routines, one per duration rounded to 2 decimals.
//
//   co_await Yielders::Get(0.5f);          // waits 0.5 s of game time
//   co_await Yielders::EndOffFrame();      // waits for the end of this frame
//
// Durations that round alike share one object (Get(0.254f) is Get(0.25f) and waits 0.25 s).
// The rounding widens to double, scales by 100 and rounds half to even, so Get(0.125f) is
// Get(0.12f), while Get(0.135f) is Get(0.14f) because the single-precision 0.135 lies just above
// the half. The cache only grows; after the first request for a duration Get creates nothing.
// A duration that is not a finite number is logged as an error and waits no time. Main thread
// only: nothing here locks.
#pragma once

#include "engine/routine.h"

class Yielders {
 public:
  Yielders() = delete;

  static const eng::WaitForSeconds* Get(float seconds);
  static const eng::WaitForEndOfFrame* EndOffFrame();
};
