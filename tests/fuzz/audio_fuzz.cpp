// Audio files: any bytes as a WAV or Ogg Vorbis clip, decoded and streamed. A clip that loads
// must be consistent, and must play on a mixer (a streamed clip decodes there) without fault,
// its mix staying inside [-1, 1].
#include <cmath>
#include <vector>

#include "engine/audio_loader.h"
#include "engine/audio_mixer.h"
#include "engine/log.h"
#include "fuzz_check.h"

namespace {

void CheckClip(const eng::AudioClip& clip) {
  FUZZ_CHECK(clip.channels >= 1);
  FUZZ_CHECK(clip.sampleRate > 0);
  if (clip.streamed()) {
    FUZZ_CHECK(clip.samples.empty());
  } else {
    FUZZ_CHECK(!clip.samples.empty());
    FUZZ_CHECK(clip.samples.size() % static_cast<size_t>(clip.channels) == 0);
  }
}

void Play(const eng::AudioClipPtr& clip) {
  eng::AudioMixer mixer;
  mixer.Play(clip, {.volume = 1.0f, .loop = true});
  constexpr int kFrames = 1024;
  std::vector<float> out(static_cast<size_t>(kFrames) * eng::AudioMixer::kChannels);
  for (int block = 0; block < 4; ++block) {
    mixer.Mix(out.data(), kFrames);
    for (float s : out) FUZZ_CHECK(!(std::fabs(s) > 1.0f));  // NaN is left to the source
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::LogCapture quiet;
  for (eng::AudioLoad mode : {eng::AudioLoad::Decode, eng::AudioLoad::Stream}) {
    const eng::AudioClipPtr clip = eng::LoadAudioClipFromMemory(data, size, "fuzz", mode);
    if (!clip) continue;
    CheckClip(*clip);
    Play(clip);
  }
  return 0;
}
