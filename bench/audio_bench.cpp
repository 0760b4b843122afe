// Mixing cost per audio callback: 512 frames (about 10.7 ms at 48 kHz) with 8 voices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_loader.h"
#include "engine/audio_mixer.h"

namespace {

eng::AudioClipPtr Tone(int rate, int channels, int frames) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->sampleRate = rate;
  clip->channels = channels;
  clip->samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  for (size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = 0.1f * static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
  return clip;
}

// Decoded effects at the three usual rates; with `streamMusic`, one voice is the streamed
// Ogg Vorbis fixture, as the music is in the game.
void MixEightVoices(benchmark::State& state, bool streamMusic) {
  eng::AudioMixer mixer;
  const eng::VoiceDef looping{.volume = 0.5f, .loop = true};
  const int decodedVoices = streamMusic ? 7 : 8;
  const int rates[] = {48000, 44100, 22050};
  for (int i = 0; i < decodedVoices; ++i) mixer.Play(Tone(rates[i % 3], 1 + i % 2, 24000), looping);
  if (streamMusic) {
    const std::string path = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/audio/tone_44k_stereo.ogg";
    eng::AudioClipPtr music = eng::LoadAudioClip(path, eng::AudioLoad::Stream);
    if (!music || mixer.Play(music, looping).IsNone()) {
      state.SkipWithError("the Ogg Vorbis fixture cannot be loaded");
      return;
    }
  }
  std::vector<float> out(512 * 2);
  for (auto _ : state) {
    mixer.Mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 512);
}

void BM_Mix512Frames8DecodedVoices(benchmark::State& state) {
  MixEightVoices(state, false);
}
void BM_Mix512Frames7DecodedVoicesAndStreamedMusic(benchmark::State& state) {
  MixEightVoices(state, true);
}

}  // namespace

BENCHMARK(BM_Mix512Frames8DecodedVoices);
BENCHMARK(BM_Mix512Frames7DecodedVoicesAndStreamedMusic);
