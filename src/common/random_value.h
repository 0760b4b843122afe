// A float range with a random pick from the host's shared random generator (so a seeded
// headless run repeats its picks).
//
//   RandomValue spin{-15.0f, 15.0f};
//   float angle = spin.GetValue();   // uniform in [-15, 15], both ends included
#pragma once

struct RandomValue {
  float min = 0;
  float max = 0;

  // Uniform over the closed range between min and max; a reversed range (max < min) is the
  // same range. min == max gives that value.
  float GetValue() const;
};
