#include "shop/spectrum_indicator.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_mixer.h"
#include "engine/game_object.h"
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
  Apply();
}

void SpectrumIndicator::Update() {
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
    _sinceMix += world().deltaTime();
  }
  // The audio thread pulls at its own pace: a frame without a new mix keeps the last one.
  const bool fresh = _lastMixes != 0 && _sinceMix < STALE_SECONDS;
  const float fall = FALL_PER_SECOND * world().deltaTime();
  for (size_t i = 0; i < _shown.size(); ++i) {
    const float target = fresh ? TargetScale(level.bands[i % eng::MixLevel::kBands]) : REST_SCALE;
    const float next = target >= _shown[i] ? target : std::max(target, _shown[i] - fall);
    if (std::fabs(next - _shown[i]) > 1e-4f) moved = true;
    _shown[i] = next;
  }
  if (moved) {
    Apply();
    world().MarkBusy();  // the bars are an animation of their own: keep the frames coming
  }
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
