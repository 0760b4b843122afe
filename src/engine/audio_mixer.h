// The engine's mixer: voices playing audio clips, summed into interleaved stereo float frames at
// 48 kHz. A platform pulls the frames (SDL's callback on desktop, a Web Audio node on the web);
// headless runs pull nothing, and tests call Mix themselves and read the samples.
//
//   eng::AudioMixer& mixer = eng::DefaultMixer();
//   eng::VoiceId music = mixer.Play(track, {.volume = 0.7f, .loop = true});
//   eng::VoiceId fold = mixer.Play(foldClip);          // overlaps the music
//   mixer.Stop(music);                                  // silent from the next Mix on
//   mixer.Mix(frames, 512);                             // 512 frames = 1024 floats (L, R, ...)
//
// Decoded clips of any rate play resampled linearly (mono goes to both sides, channels past the
// second are dropped); streamed clips decode their Ogg Vorbis data a block at a time and loop
// without a gap. Each voice has its volume, the mixer a master volume; the sum is clipped to
// [-1, 1].
//
// Threads: every call except Mix belongs to the main thread; Mix runs on the platform's audio
// thread. They share one lock that the main thread holds only for a few assignments; Mix holds
// it while mixing and neither allocates nor frees there (clips are released and decoders closed
// on the main thread when their slot is reused).
//
// Level. Every Mix measures what it hands out (after clipping): the peak and RMS of the block and
// the RMS in four frequency bands (split by one-pole filters at about 250 Hz, 1.5 kHz and 6 kHz),
// so a meter or a spectrum indicator shows what is really heard. OutputLevel answers from any
// thread; it holds the figures of the last Mix until the next one (silence before the first).
//
// A voice handle goes stale when its voice ends (a one-shot reaching its end, Stop); asking a
// stale handle answers "not playing" and commands to it do nothing. When all voices are busy,
// Play takes the oldest non-looping voice; if every voice loops, the new sound is dropped.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/audio_clip.h"
#include "engine/handle.h"

namespace eng {

struct VoiceTag {};
using VoiceId = Id<VoiceTag>;

// What the last Mix handed out, each figure in [0, 1] (full scale = 1).
struct MixLevel {
  static constexpr int kBands = 4;  // low to high
  float peak = 0.0f;
  float rms = 0.0f;
  float bands[kBands] = {};
  uint64_t mixes = 0;  // how many Mix calls have measured; unchanged means nothing was pulled
};

struct VoiceDef {
  float volume = 1.0f;  // gain of this voice, 1 = the clip as recorded
  bool loop = false;    // wraps to the clip's start at its end instead of ending
};

class AudioMixer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr int kMaxVoices = 32;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Starts the clip from its beginning. None for an empty clip or a stream that cannot be opened
  // (logged), or when every voice is a looping one.
  VoiceId Play(AudioClipPtr clip, VoiceDef def = {});
  void Stop(VoiceId voice);
  void StopAll();
  bool IsPlaying(VoiceId voice) const;
  void SetVolume(VoiceId voice, float volume);
  void SetLoop(VoiceId voice, bool loop);
  int PlayingCount() const;

  void SetMasterVolume(float volume);
  float masterVolume() const;

  // Fills `out` with `frames` interleaved stereo frames (2 * frames floats).
  void Mix(float* out, int frames);
  // The level of the last Mix (see the top of this file).
  MixLevel OutputLevel() const;

 private:
  struct Voice;
  Voice* Resolve(VoiceId voice) const;  // under the lock; nullptr when stale or ended

  mutable std::mutex mutex_;
  std::unique_ptr<Voice[]> voices_;
  float master_ = 1.0f;
  uint64_t startCounter_ = 0;

  // Measuring, audio thread only: the band filters' state carries over from block to block.
  void Measure(const float* out, int frames);
  float filter_[MixLevel::kBands - 1] = {};
  // The figures handed to other threads: peak, rms, the bands, then the count of measurements.
  std::atomic<float> level_[2 + MixLevel::kBands] = {};
  std::atomic<uint64_t> mixes_{0};
};

// The process's mixer: the one the engine's audio sources play on and the platform pulls from.
AudioMixer& DefaultMixer();

}  // namespace eng
