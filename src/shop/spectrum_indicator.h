// SpectrumIndicator: a few bars that dance with the music, each following one frequency band of
// what the mixer really hands out (eng::AudioMixer::OutputLevel).
//
//   SpectrumIndicator& spectrum = object.AddComponent<SpectrumIndicator>();
//   spectrum.bars = {bar0, bar1, bar2, bar3};   // UI objects scaled in y about their pivot
//
// Bar i follows band i modulo the band count, on a decibel scale from MIN_DB (the bar at rest,
// REST_SCALE) to MAX_DB (full height). A bar jumps up at once and falls back at FALL_PER_SECOND,
// as meters do. The bars move only while mixes arrive: with nothing pulled for STALE_SECONDS (a
// headless run, a paused platform) they settle at rest and the frame loop may go idle.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

class SpectrumIndicator : public eng::ComponentOf<SpectrumIndicator> {
 public:
  static constexpr float MIN_DB = -48.0f;
  static constexpr float MAX_DB = -9.0f;
  static constexpr float REST_SCALE = 0.15f;
  static constexpr float FALL_PER_SECOND = 2.5f;
  // A level older than this reads as silence (the platform stopped pulling).
  static constexpr float STALE_SECONDS = 0.2f;

  std::vector<eng::ObjectRef> bars;

  // The height (REST_SCALE to 1) that a band level calls for.
  static float TargetScale(float bandLevel);
  float BarScale(size_t bar) const { return bar < _shown.size() ? _shown[bar] : REST_SCALE; }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();

  std::vector<float> _shown;
  uint64_t _lastMixes = 0;
  float _sinceMix = 0.0f;
};
