/*
 * Wraps a rendered piece onto a fixed loop length, measures how the join compares with the rest of
 * the loop, and scales the level. Samples are interleaved by channel, so a frame's values start at
 * its index times the channel count. The join is judged by the loudness step and the sample jump
 * across it, each set beside a figure from inside the loop.
 */
#include "loop_seam.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace music_tools {
namespace {

// The floor keeps silence finite: an rms of 0 reads as -180 dB.
double Db(double rms) {
  return 20.0 * std::log10(std::max(rms, 1e-9));
}

double WindowRms(const Sound& s, size_t firstFrame, size_t frames) {
  const size_t c = static_cast<size_t>(s.channels);
  double sum = 0;
  for (size_t f = firstFrame; f < firstFrame + frames; ++f) {
    for (size_t k = 0; k < c; ++k) {
      const double v = s.samples[f * c + k];
      sum += v * v;
    }
  }
  return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, frames * c)));
}

}  // namespace

// Frames past the loop's end are added onto its start, so a ringing tail sounds under the opening:
// with a loop of 4 frames, frames 4 and 5 land on 0 and 1. A shorter render leaves the rest
// silent.
Sound FoldLoop(const Sound& render, size_t loopFrames) {
  Sound loop;
  loop.sampleRate = render.sampleRate;
  loop.channels = render.channels;
  const size_t c = static_cast<size_t>(render.channels);
  loop.samples.assign(loopFrames * c, 0.0f);
  if (loopFrames == 0) return loop;
  for (size_t f = 0; f < render.Frames(); ++f) {
    const size_t at = (f % loopFrames) * c;
    for (size_t k = 0; k < c; ++k) loop.samples[at + k] += render.samples[f * c + k];
  }
  return loop;
}

LoopLevels MeasureLoop(const Sound& loop, size_t windowFrames) {
  LoopLevels levels;
  const size_t frames = loop.Frames();
  const size_t c = static_cast<size_t>(loop.channels);
  // Too short a loop returns the default levels; past this check, both windows fit and the jump
  // list is not empty.
  if (frames < 2 * windowFrames + 2 || c == 0 || windowFrames == 0) return levels;
  levels.rmsDb = Db(WindowRms(loop, 0, frames));
  for (float v : loop.samples) levels.peak = std::max(levels.peak, static_cast<double>(std::fabs(v)));
  // Energy sums over the loop played twice, so a window may run across the seam.
  std::vector<double> sums(2 * frames + 1, 0.0);
  for (size_t f = 0; f < 2 * frames; ++f) {
    double e = 0;
    for (size_t k = 0; k < c; ++k)
      e += static_cast<double>(loop.samples[(f % frames) * c + k]) * loop.samples[(f % frames) * c + k];
    sums[f + 1] = sums[f] + e;
  }
  const double scale = 1.0 / static_cast<double>(windowFrames * c);
  const auto stepAt = [&](size_t t) {  // t in [windowFrames, frames + windowFrames]
    // The running sums never fall, so neither difference can be negative under the square root.
    const double before = (sums[t] - sums[t - windowFrames]) * scale;
    const double after = (sums[t + windowFrames] - sums[t]) * scale;
    return std::fabs(Db(std::sqrt(before)) - Db(std::sqrt(after)));
  };
  // With 1000 frames and a window of 100, this sets frames 900 to 999 against 0 to 99 of the
  // second pass.
  levels.seamStepDb = stepAt(frames);
  const size_t hop = static_cast<size_t>(std::max(1, loop.sampleRate / 200));
  // Both windows stay within one pass here, so the seam itself never counts towards the inner
  // step.
  for (size_t t = windowFrames; t + windowFrames <= frames; t += hop)
    levels.innerStepDb = std::max(levels.innerStepDb, stepAt(t));
  std::vector<float> jumps;
  jumps.reserve(frames * c);
  for (size_t f = 0; f + 1 < frames; ++f) {
    for (size_t k = 0; k < c; ++k)
      jumps.push_back(std::fabs(loop.samples[(f + 1) * c + k] - loop.samples[f * c + k]));
  }
  // The jump that 99.9% of the others do not exceed, so a few sharp attacks do not set the figure:
  // 10000 jumps give rank 9990.
  const size_t rank = static_cast<size_t>(uint64_t{jumps.size()} * 999 / 1000);
  std::nth_element(jumps.begin(), jumps.begin() + static_cast<std::ptrdiff_t>(rank), jumps.end());
  levels.typicalJump = jumps[rank];
  for (size_t k = 0; k < c; ++k) {
    levels.seamJump =
        std::max(levels.seamJump,
                 static_cast<double>(std::fabs(loop.samples[k] - loop.samples[(frames - 1) * c + k])));
  }
  return levels;
}

// The peak ceiling wins over the target level: for -20 dB (0.1) and an rms of 0.05 the gain is 2,
// but a peak of 0.6 under a ceiling of 0.9 lowers it to 1.5.
double Normalise(Sound& sound, double targetRmsDb, double peakCeiling) {
  const size_t frames = sound.Frames();
  if (frames == 0) return 1.0;
  const double rms = WindowRms(sound, 0, frames);
  double peak = 0;
  for (float v : sound.samples) peak = std::max(peak, static_cast<double>(std::fabs(v)));
  double gain = std::pow(10.0, targetRmsDb / 20.0) / std::max(rms, 1e-9);
  if (peak * gain > peakCeiling) gain = peakCeiling / std::max(peak, 1e-9);
  for (float& v : sound.samples) v = static_cast<float>(v * gain);
  return gain;
}

}  // namespace music_tools
