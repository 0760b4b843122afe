#include "sound_effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "synth_random.h"

namespace music_tools {
namespace {

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

// A second-order filter (the cookbook band-pass, low-pass and high-pass forms).
class Biquad {
 public:
  static Biquad BandPass(double hz, double q) { return Make(hz, q, 0); }
  static Biquad LowPass(double hz, double q) { return Make(hz, q, 1); }
  static Biquad HighPass(double hz, double q) { return Make(hz, q, 2); }
  double Run(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }
  // Moves the centre without clearing the filter's memory (a sweep).
  void Retune(double hz, double q, int kind) {
    Biquad next = Make(hz, q, kind);
    b0_ = next.b0_, b1_ = next.b1_, b2_ = next.b2_, a1_ = next.a1_, a2_ = next.a2_;
  }

 private:
  static Biquad Make(double hz, double q, int kind) {
    const double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), cw = std::cos(w);
    const double a0 = 1 + alpha;
    Biquad f;
    if (kind == 0) {
      f.b0_ = alpha / a0, f.b1_ = 0, f.b2_ = -alpha / a0;
    } else if (kind == 1) {
      f.b0_ = (1 - cw) / 2 / a0, f.b1_ = (1 - cw) / a0, f.b2_ = (1 - cw) / 2 / a0;
    } else {
      f.b0_ = (1 + cw) / 2 / a0, f.b1_ = -(1 + cw) / a0, f.b2_ = (1 + cw) / 2 / a0;
    }
    f.a1_ = -2 * cw / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A smooth hump from 0 at `start` up to 1 at `peak` and down to 0 at `end` (raised cosines).
double Hump(double t, double start, double peak, double end) {
  if (t <= start || t >= end) return 0;
  if (t < peak) return 0.5 - 0.5 * std::cos(kPi * (t - start) / (peak - start));
  return 0.5 + 0.5 * std::cos(kPi * (t - peak) / (end - peak));
}

struct RustleShape {
  double seconds;
  double swishStart, swishPeak, swishEnd;  // the swish's hump, seconds
  double sweepFrom, sweepTo;               // the swish's band centre, Hz, over the hump
  double crackleRate;                      // crackles a second at the hump's top
  double crackleBand;                      // centre of the crackles' band, Hz
  double thumpAt;                          // a soft low thump (the crease pressed), seconds; < 0: none
  double thumpLevel;
};

// Paper: a swish of band-passed noise whose centre sweeps, crackles (short decaying bursts of
// bright noise at random, louder ones rarer) while the swish moves, and a thump of low noise.
Sound Rustle(const RustleShape& shape, uint64_t seed) {
  SynthRandom random(seed);
  const size_t frames = static_cast<size_t>(shape.seconds * kRate);
  std::vector<double> swish(frames), crackle(frames), thump(frames);
  Biquad swishBand = Biquad::BandPass(shape.sweepFrom, 0.9);
  Biquad swishAir = Biquad::HighPass(700, 0.7);
  Biquad flutterLow = Biquad::LowPass(30, 0.7);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double along = std::clamp((t - shape.swishStart) / (shape.swishEnd - shape.swishStart), 0.0, 1.0);
    if (i % 32 == 0) swishBand.Retune(shape.sweepFrom + (shape.sweepTo - shape.sweepFrom) * along, 0.9, 0);
    const double level = Hump(t, shape.swishStart, shape.swishPeak, shape.swishEnd);
    // The swish flutters: its level wobbles at random, as a sheet does in the air.
    const double flutter = std::min(1.0, 0.25 + 6.0 * std::fabs(flutterLow.Run(random.Noise())));
    swish[i] = swishAir.Run(swishBand.Run(random.Noise())) * level * flutter;
  }
  // Crackles: bursts of 0.3..2.5 ms at a rate that follows the swish.
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double rate = shape.crackleRate * Hump(t, shape.swishStart, shape.swishPeak, shape.swishEnd + 0.03);
    if (random.Unit() >= rate / kRate) continue;
    const double amplitude = std::pow(random.Unit(), 3.0) * 0.9 + 0.1;
    const size_t length = static_cast<size_t>(random.Between(0.0002, 0.0016) * kRate);
    for (size_t k = 0; k < length && i + k < frames; ++k) {
      crackle[i + k] +=
          amplitude * random.Noise() * std::exp(-4.0 * static_cast<double>(k) / static_cast<double>(length));
    }
  }
  Biquad crackleBand = Biquad::BandPass(shape.crackleBand, 0.55);
  Biquad crackleLow = Biquad::HighPass(1200, 0.7);
  for (double& v : crackle) v = crackleLow.Run(crackleBand.Run(v));
  if (shape.thumpAt >= 0) {
    Biquad low = Biquad::LowPass(320, 0.8);
    for (size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / kRate - shape.thumpAt;
      const double level = t < 0 ? 0 : (t < 0.003 ? t / 0.003 : std::exp(-(t - 0.003) / 0.018));
      thump[i] = low.Run(random.Noise() * level) * shape.thumpLevel;
    }
  }
  Sound sound;
  sound.sampleRate = kRate;
  sound.channels = 1;
  sound.samples.resize(frames);
  double peak = 1e-9;
  for (size_t i = 0; i < frames; ++i) {
    // A short fade at both ends: the file starts and stops on silence.
    const double t = static_cast<double>(i) / kRate;
    const double edge = std::min({1.0, t / 0.002, (shape.seconds - t) / 0.01});
    const double v = (0.7 * swish[i] + 1.0 * crackle[i] + thump[i]) * edge;
    sound.samples[i] = static_cast<float>(v);
    peak = std::max(peak, std::fabs(v));
  }
  for (float& v : sound.samples) v = static_cast<float>(v * 0.7 / peak);
  return sound;
}

}  // namespace

Sound SynthFold(uint64_t seed) {
  // A quick, rising swish that ends on the crease being pressed flat.
  return Rustle({.seconds = 0.34,
                 .swishStart = 0.0,
                 .swishPeak = 0.09,
                 .swishEnd = 0.24,
                 .sweepFrom = 1600,
                 .sweepTo = 4200,
                 .crackleRate = 900,
                 .crackleBand = 4200,
                 .thumpAt = 0.215,
                 .thumpLevel = 2.2},
                seed);
}

Sound SynthUnfold(uint64_t seed) {
  // A softer, longer swish that falls, the sheet opening with a small flap at the start.
  return Rustle({.seconds = 0.42,
                 .swishStart = 0.0,
                 .swishPeak = 0.16,
                 .swishEnd = 0.36,
                 .sweepFrom = 3800,
                 .sweepTo = 1500,
                 .crackleRate = 650,
                 .crackleBand = 3000,
                 .thumpAt = 0.02,
                 .thumpLevel = 1.3},
                seed);
}

Sound SynthSuccess() {
  // C6 E6 G6 C7, each a bell: a sine with softer overtones that fade faster, and a shimmer
  // partial just off the harmonic series.
  const double notes[] = {1046.50, 1318.51, 1567.98, 2093.00};
  const double onsets[] = {0.0, 0.085, 0.17, 0.28};
  const double ratios[] = {1.0, 2.0, 3.0, 4.16};
  const double weights[] = {1.0, 0.38, 0.14, 0.08};
  const double seconds = 1.35;
  const size_t frames = static_cast<size_t>(seconds * kRate);
  std::vector<double> dry(frames, 0.0);
  for (int n = 0; n < 4; ++n) {
    const double gain = n == 3 ? 1.0 : 0.8;
    const double decay = n == 3 ? 0.55 : 0.32;
    for (size_t i = static_cast<size_t>(onsets[n] * kRate); i < frames; ++i) {
      const double t = static_cast<double>(i) / kRate - onsets[n];
      const double attack = std::min(1.0, t / 0.002);
      double v = 0;
      for (int p = 0; p < 4; ++p) {
        v += weights[p] * std::exp(-t * (1.0 + 1.6 * p) / decay) *
             std::sin(2 * kPi * notes[n] * ratios[p] * t);
      }
      dry[i] += gain * attack * v;
    }
  }
  // Two soft echoes give the chime a little room.
  Sound sound;
  sound.sampleRate = kRate;
  sound.channels = 1;
  sound.samples.resize(frames);
  const size_t e1 = static_cast<size_t>(0.11 * kRate), e2 = static_cast<size_t>(0.23 * kRate);
  double peak = 1e-9;
  std::vector<double> wet(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double tailFade = std::min(1.0, (seconds - t) / 0.15);
    wet[i] = (dry[i] + (i >= e1 ? 0.22 * dry[i - e1] : 0) + (i >= e2 ? 0.1 * dry[i - e2] : 0)) * tailFade;
    peak = std::max(peak, std::fabs(wet[i]));
  }
  for (size_t i = 0; i < frames; ++i) sound.samples[i] = static_cast<float>(wet[i] * 0.8 / peak);
  return sound;
}

}  // namespace music_tools
