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
// The bars step STEPS_PER_SECOND times a second, not every frame: between steps the indicator
// asks the world for a frame when the next is due (World::WakeAt), so while music plays the
// frame loop sleeps between steps instead of running at the display's rate; a step that moves
// a bar asks for its frame to be drawn (World::RequestDraw), and as nothing else reads the bars
// the loop sleeps again right after it: one frame a step.
// After CALM_AFTER_SECONDS without a touch or a key the bars step only CALM_STEPS_PER_SECOND
// times a second, still from the mixer's latest level: a phone left on the table with music on
// shows that music plays at a fraction of the frames. The next touch or key brings the full
// rate back at once.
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
  static constexpr double STEPS_PER_SECOND = 15.0;
  // Each step of a page at rest costs it a frame and a readback of the bars' region: at the
  // full rate that is most of what playing music costs a phone's browser.
  static constexpr double CALM_STEPS_PER_SECOND = 2.0;
  static constexpr double CALM_AFTER_SECONDS = 3.0;

  std::vector<eng::ObjectRef> bars;

  // The height (REST_SCALE to 1) that a band level calls for.
  static float TargetScale(float bandLevel);
  float BarScale(size_t bar) const { return bar < _shown.size() ? _shown[bar] : REST_SCALE; }
  // The steps a second now: the full rate, or the calm one after a while without input.
  double StepsPerSecond() const;

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();

  std::vector<float> _shown;
  uint64_t _lastMixes = 0;
  float _sinceMix = 0.0f;
  double _lastStep = -1.0;  // game time of the last step; < 0 before the first
  double _lastInput = 0.0;  // game time of the last touch or key (or of the enable)
};
