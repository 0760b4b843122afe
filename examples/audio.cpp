// Audio: a clip made in code (a 440 Hz tone with a short fade) plays on an audio source; the
// platform pulls mixed frames from the engine's mixer. In the window you hear it; `--headless`
// pulls the first 100 ms itself and checks that the tone is in them.
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/audio_mixer.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "example_platform.h"
#include "platform/headless/headless_platform.h"

namespace {

eng::AudioClipPtr MakeTone(float hz, float seconds) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = "tone";
  const int frames = static_cast<int>(seconds * static_cast<float>(clip->sampleRate));
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(clip->sampleRate);
    const float fade = std::min(1.0f, std::min(t, seconds - t) / 0.01f);
    const float v = 0.3f * fade * std::sin(2.0f * 3.14159265f * hz * t);
    clip->samples.push_back(v);  // left
    clip->samples.push_back(v);  // right
  }
  return clip;
}

}  // namespace

int main(int argc, char** argv) {
  eng::World world;
  auto& source = world.CreateObject("Speaker").AddComponent<eng::AudioSource>();
  source.clip = MakeTone(440.0f, 1.0f);
  source.Play();

  eng::HeadlessPlatform* headless = nullptr;
  examples::RunOptions options;
  options.frames = 6;
  options.audio = true;
  options.script = [&](eng::HeadlessPlatform& platform) { headless = &platform; };
  options.check = [&](eng::World&) {
    const std::vector<float> mixed = headless->PullAudio(eng::AudioMixer::kSampleRate / 10);
    double energy = 0.0;
    for (float s : mixed) energy += static_cast<double>(s) * s;
    const double rms = std::sqrt(energy / static_cast<double>(mixed.size()));
    std::printf("rms of the first 100 ms: %.3f\n", rms);
    return rms > 0.1 ? 0 : 1;
  };
  return examples::Run(world, argc, argv, options);
}
