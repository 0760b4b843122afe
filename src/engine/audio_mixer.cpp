#include "engine/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/audio_loader.h"
#include "engine/log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace eng {
namespace {
// Frames decoded from a stream at a time: small enough to keep one Mix short, large enough that
// the decoder's per-call overhead does not matter.
constexpr int kStreamBlockFrames = 1024;

// One-pole low-pass coefficients 1 - exp(-2 pi f / rate) for the band edges of the level meter.
constexpr float kBandEdgeCoefficients[MixLevel::kBands - 1] = {0.0322f, 0.1783f,
                                                               0.5441f};  // 250, 1500, 6000 Hz
}  // namespace

struct AudioMixer::Voice {
  // Owned by the main thread; kept after the voice ends so that Mix never frees.
  AudioClipPtr clip;
  stb_vorbis* decoder = nullptr;
  std::unique_ptr<unsigned char[]> arena;  // the decoder's memory (OpenVorbisMemory)

  uint32_t generation = 0;
  bool playing = false;
  bool loop = false;
  float volume = 1.0f;
  uint64_t started = 0;  // start order, for taking the oldest voice when all are busy

  // Playback state, advanced by Mix. The output lies between frame `a` and frame `b` of the
  // source, `frac` of the way; `next` is the next source frame to read.
  double step = 1.0;
  double frac = 0.0;
  float a[2] = {0, 0};
  float b[2] = {0, 0};
  size_t next = 0;
  bool exhausted = false;     // the source ran out; `b` is silence and the voice ends on reaching it
  bool pendingStart = false;  // set by Play; the first Mix reads the first frames
  double sourceRate = AudioMixer::kSampleRate;

  // Decoded clips: the samples, read in place.
  const float* samples = nullptr;
  size_t clipFrames = 0;
  int channels = 1;

  // Streamed clips: the decoded block and the read position in it.
  int streamChannels = 0;
  int blockFrames = 0;
  float block[kStreamBlockFrames * 2] = {};

  void Restart() {
    pendingStart = false;
    step = sourceRate / AudioMixer::kSampleRate;
    frac = 0.0;
    next = 0;
    blockFrames = 0;
    exhausted = false;
    if (!decoder) {
      samples = clip->samples.data();
      channels = clip->channels;
      clipFrames = clip->samples.size() / static_cast<size_t>(channels);
    }
    a[0] = a[1] = b[0] = b[1] = 0.0f;
    if (!ReadFrame(a)) {
      playing = false;
      return;
    }
    if (!ReadFrame(b)) exhausted = true;
  }

  // Reads the next source frame as a stereo pair; false at the end of a non-looping source.
  bool ReadFrame(float* out) { return decoder ? ReadStreamFrame(out) : ReadDecodedFrame(out); }

  bool ReadDecodedFrame(float* out) {
    if (next >= clipFrames) {
      if (!loop) return false;
      next = 0;
    }
    const float* s = samples + next * static_cast<size_t>(channels);
    out[0] = s[0];
    out[1] = channels > 1 ? s[1] : s[0];
    ++next;
    return true;
  }

  bool ReadStreamFrame(float* out) {
    if (next >= static_cast<size_t>(blockFrames) && !DecodeBlock()) return false;
    const float* s = &block[next * static_cast<size_t>(streamChannels)];
    out[0] = s[0];
    out[1] = streamChannels > 1 ? s[1] : s[0];
    ++next;
    return true;
  }

  bool DecodeBlock() {
    next = 0;
    blockFrames = stb_vorbis_get_samples_float_interleaved(decoder, streamChannels, block,
                                                           kStreamBlockFrames * streamChannels);
    if (blockFrames > 0) return true;
    if (!loop) return false;
    // The end of the stream: start over at once, so the loop has no gap. A stream that gives
    // nothing from its start either ends instead of spinning.
    stb_vorbis_seek_start(decoder);
    blockFrames = stb_vorbis_get_samples_float_interleaved(decoder, streamChannels, block,
                                                           kStreamBlockFrames * streamChannels);
    return blockFrames > 0;
  }

  // Adds `frames` output frames at `gain` into `out`.
  void MixInto(float* out, int frames, float gain) {
    for (int i = 0; i < frames; ++i) {
      const float t = static_cast<float>(frac);
      out[2 * i] += (a[0] + (b[0] - a[0]) * t) * gain;
      out[2 * i + 1] += (a[1] + (b[1] - a[1]) * t) * gain;
      frac += step;
      while (frac >= 1.0) {
        frac -= 1.0;
        if (exhausted) {
          playing = false;
          return;
        }
        a[0] = b[0];
        a[1] = b[1];
        if (!ReadFrame(b)) {
          b[0] = b[1] = 0.0f;
          exhausted = true;
        }
      }
    }
  }

  // Main thread only, never while Mix may run: drops what the previous occupant held.
  void Release() {
    if (decoder) stb_vorbis_close(decoder);
    decoder = nullptr;
    arena.reset();
    clip.reset();
    playing = false;
  }
};

AudioMixer::AudioMixer() : voices_(std::make_unique<Voice[]>(kMaxVoices)) {}

AudioMixer::~AudioMixer() {
  for (int i = 0; i < kMaxVoices; ++i) voices_[i].Release();
}

VoiceId AudioMixer::Play(AudioClipPtr clip, VoiceDef def) {
  if (!clip) return {};
  if (!clip->streamed() && (clip->samples.empty() || clip->channels < 1)) return {};
  if (clip->streamed() && clip->vorbis.size() > static_cast<size_t>(INT32_MAX)) return {};

  // Opening parses the stream's headers and allocates: done before taking the lock.
  std::unique_ptr<unsigned char[]> arena;  // outlives `decoder` in every path below
  stb_vorbis* decoder = nullptr;
  int streamChannels = 0;
  double sourceRate = clip->sampleRate;
  if (clip->streamed()) {
    int error = 0;
    decoder = OpenVorbisMemory(clip->vorbis.data(), clip->vorbis.size(), arena, &error);
    if (!decoder) {
      LogError("audio: cannot open the Ogg Vorbis stream of " + QuoteForLog(clip->name) +
               " (stb_vorbis error " + std::to_string(error) + ")");
      return {};
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    streamChannels = std::min(info.channels, 2);
    sourceRate = info.sample_rate;
  }
  if (sourceRate <= 0) {
    if (decoder) stb_vorbis_close(decoder);
    return {};
  }

  std::unique_lock lock(mutex_);
  // A free slot, else the oldest non-looping voice.
  Voice* slot = nullptr;
  int slotIndex = 0;
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice& v = voices_[i];
    if (!v.playing) {
      slot = &v;
      slotIndex = i;
      break;
    }
    if (!v.loop && (!slot || v.started < slot->started)) {
      slot = &v;
      slotIndex = i;
    }
  }
  if (!slot) {
    lock.unlock();
    stb_vorbis_close(decoder);
    LogWarning("audio: every voice is looping; " + QuoteForLog(clip->name) + " was not played");
    return {};
  }
  // The previous occupant's clip and decoder are released outside the lock.
  AudioClipPtr oldClip = std::move(slot->clip);
  stb_vorbis* oldDecoder = slot->decoder;
  std::unique_ptr<unsigned char[]> oldArena = std::move(slot->arena);

  slot->clip = std::move(clip);
  slot->decoder = decoder;
  slot->arena = std::move(arena);
  slot->streamChannels = streamChannels;
  slot->loop = def.loop;
  slot->volume = def.volume;
  slot->started = ++startCounter_;
  slot->generation = slot->generation + 1 == 0 ? 1 : slot->generation + 1;
  slot->sourceRate = sourceRate;
  slot->pendingStart = true;
  slot->playing = true;
  const VoiceId id{static_cast<uint32_t>(slotIndex), slot->generation};
  lock.unlock();

  if (oldDecoder) stb_vorbis_close(oldDecoder);
  oldArena.reset();
  oldClip.reset();
  return id;
}

AudioMixer::Voice* AudioMixer::Resolve(VoiceId voice) const {
  if (voice.IsNone() || voice.index >= static_cast<uint32_t>(kMaxVoices)) return nullptr;
  Voice& v = voices_[voice.index];
  return v.generation == voice.generation && v.playing ? &v : nullptr;
}

void AudioMixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Resolve(voice)) v->playing = false;
}

void AudioMixer::StopAll() {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < kMaxVoices; ++i) voices_[i].playing = false;
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return Resolve(voice) != nullptr;
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Resolve(voice)) v->volume = volume;
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Resolve(voice)) v->loop = loop;
}

int AudioMixer::PlayingCount() const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (int i = 0; i < kMaxVoices; ++i) count += voices_[i].playing ? 1 : 0;
  return count;
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = volume;
}

float AudioMixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kMaxVoices; ++i) {
      Voice& v = voices_[i];
      if (v.playing && v.pendingStart) v.Restart();
      if (v.playing) v.MixInto(out, frames, v.volume * master_);
    }
  }
  for (size_t i = 0, n = static_cast<size_t>(frames) * kChannels; i < n; ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
  Measure(out, frames);
}

void AudioMixer::Measure(const float* out, int frames) {
  float peak = 0.0f;
  double sum = 0.0;
  double bandSum[MixLevel::kBands] = {};
  constexpr int kEdges = MixLevel::kBands - 1;
  float lp[kEdges];
  // std::begin/std::end: a pointer formed past one beyond an array's end is undefined.
  std::copy(std::begin(filter_), std::end(filter_), lp);
  for (int i = 0; i < frames; ++i) {
    const float l = out[2 * i];
    const float r = out[2 * i + 1];
    peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
    sum += static_cast<double>(l) * l + static_cast<double>(r) * r;
    // The mono sum split by the cascade: each band is the difference of neighbouring low-passes.
    const float mono = 0.5f * (l + r);
    float below = 0.0f;
    for (int b = 0; b < MixLevel::kBands - 1; ++b) {
      lp[b] += kBandEdgeCoefficients[b] * (mono - lp[b]);
      const float band = lp[b] - below;
      bandSum[b] += static_cast<double>(band) * band;
      below = lp[b];
    }
    const float high = mono - below;
    bandSum[MixLevel::kBands - 1] += static_cast<double>(high) * high;
  }
  std::copy(std::begin(lp), std::end(lp), filter_);
  const double n = static_cast<double>(frames);
  level_[0].store(peak, std::memory_order_relaxed);
  level_[1].store(static_cast<float>(std::sqrt(sum / (2.0 * n))), std::memory_order_relaxed);
  for (int b = 0; b < MixLevel::kBands; ++b) {
    level_[2 + b].store(std::min(1.0f, static_cast<float>(std::sqrt(bandSum[b] / n))),
                        std::memory_order_relaxed);
  }
  mixes_.fetch_add(1, std::memory_order_release);
}

MixLevel AudioMixer::OutputLevel() const {
  MixLevel level;
  level.mixes = mixes_.load(std::memory_order_acquire);
  level.peak = level_[0].load(std::memory_order_relaxed);
  level.rms = level_[1].load(std::memory_order_relaxed);
  for (int b = 0; b < MixLevel::kBands; ++b) level.bands[b] = level_[2 + b].load(std::memory_order_relaxed);
  return level;
}

AudioMixer& DefaultMixer() {
  // Never destroyed: an audio thread may still pull frames while the process exits.
  static AudioMixer* mixer = new AudioMixer;
  return *mixer;
}

}  // namespace eng
