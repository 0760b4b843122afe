#include "shop/spectrum_indicator.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_mixer.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/world.h"

void SpectrumIndicator::VisitRefs(eng::RefVisitor& visitor) {
  for (auto& bar : bars) visitor.Visit(bar);
}

float SpectrumIndicator::TargetScale(float bandLevel) {
  if (!(bandLevel > 0.0f)) return REST_SCALE;
  const float db = 20.0f * std::log10(bandLevel);
  const float t = std::clamp((db - MIN_DB) / (MAX_DB - MIN_DB), 0.0f, 1.0f);
  return REST_SCALE + (1.0f - REST_SCALE) * t;
}

void SpectrumIndicator::OnEnable() {
  _shown.assign(bars.size(), REST_SCALE);
  _lastMixes = eng::DefaultMixer().OutputLevel().mixes;
  _sinceMix = STALE_SECONDS;
  _lastStep = -1.0;
  _lastInput = world().time();
  Apply();
}

double SpectrumIndicator::StepsPerSecond() const {
  return world().time() - _lastInput < CALM_AFTER_SECONDS ? STEPS_PER_SECOND : CALM_STEPS_PER_SECOND;
}

void SpectrumIndicator::Update() {
  const double now = world().time();
  const eng::Input& input = world().input();
  if (input.HasEvents() || input.pointerHeld()) _lastInput = now;
  const double stepSeconds = 1.0 / StepsPerSecond();
  if (_lastStep >= 0.0 && now < _lastStep + stepSeconds) {
    world().WakeAt(_lastStep + stepSeconds);
    return;
  }
  const float elapsed = _lastStep >= 0.0 ? static_cast<float>(now - _lastStep) : world().deltaTime();
  _lastStep = now;
  bool moved = false;
  if (_shown.size() != bars.size()) {  // bars added after it was enabled
    _shown.assign(bars.size(), REST_SCALE);
    moved = true;
  }
  const eng::MixLevel level = eng::DefaultMixer().OutputLevel();
  if (level.mixes != _lastMixes) {
    _lastMixes = level.mixes;
    _sinceMix = 0.0f;
  } else {
    _sinceMix += elapsed;
  }
  // The audio thread pulls at its own pace: a step without a new mix keeps the last one.
  const bool fresh = _lastMixes != 0 && _sinceMix < STALE_SECONDS;
  const float fall = FALL_PER_SECOND * elapsed;
  bool resting = true;
  for (size_t i = 0; i < _shown.size(); ++i) {
    const float target = fresh ? TargetScale(level.bands[i % eng::MixLevel::kBands]) : REST_SCALE;
    const float next = target >= _shown[i] ? target : std::max(target, _shown[i] - fall);
    if (std::fabs(next - _shown[i]) > 1e-4f) moved = true;
    _shown[i] = next;
    resting = resting && next == REST_SCALE;
  }
  if (moved) {
    Apply();
    world().RequestDraw();  // this step's bars are drawn; nothing else reads them
  }
  // While the music is pulled, or the bars still fall, the next step is due; silent and at
  // rest, only a change (the switch, a new mix seen at the next busy frame) wakes the bars.
  if (fresh || !resting) world().WakeAt(now + stepSeconds);
}

void SpectrumIndicator::Apply() {
  for (size_t i = 0; i < bars.size(); ++i) {
    eng::GameObject* bar = bars[i].get();
    if (!bar) continue;
    glm::vec3 scale = bar->transform().localScale();
    scale.y = _shown[i];
    bar->transform().SetLocalScale(scale);
  }
}
