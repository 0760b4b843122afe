// Making and measuring seamless loops. A track is rendered for its loop length plus a tail in
// which the last notes' releases and the reverb die away; folding adds that tail onto the
// head, so the end rings into the start exactly as it would if the music went round, and the
// cut at the loop length has no gap and no click.
#pragma once

#include <cstddef>

#include "wav_file.h"

namespace music_tools {

// The first `loopFrames` frames of `render`, with every frame past them added back onto the
// start (wrapping again if the tail is longer than the loop).
Sound FoldLoop(const Sound& render, size_t loopFrames);

struct LoopLevels {
  double rmsDb = 0;        // whole loop, all channels, dB relative to full scale
  double peak = 0;         // largest sample magnitude
  double seamStepDb = 0;   // |level of the window before the seam - level of the window after it|, dB
  double innerStepDb = 0;  // the largest such step anywhere inside the loop (every 5 ms), dB
  double seamJump = 0;     // largest sample change across the end-to-start seam
  double typicalJump = 0;  // the 99.9th percentile of sample changes inside the loop
};

// Levels of `loop` played round: windows of `windowFrames` either side of the seam, and the same
// step measured at every point inside the loop, so the seam can be judged against the music's
// own bar lines and attacks.
LoopLevels MeasureLoop(const Sound& loop, size_t windowFrames);

// Scales `sound` to `targetRmsDb`, then down further if its peak would pass `peakCeiling`.
// Returns the gain applied.
double Normalise(Sound& sound, double targetRmsDb, double peakCeiling);

}  // namespace music_tools
