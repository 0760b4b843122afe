// AudioSource: a scene component that plays clips on the default mixer.
//
//   eng::AudioSource& music = object.AddComponent<eng::AudioSource>();
//   music.volume = 0.7f;
//   music.loop = true;
//   music.clip = track;
//   music.Play();                       // from the clip's start; restarts if already playing
//   effects.PlayOneShot(foldClip, 1.0f);  // overlaps earlier one-shots and the main clip
//
// The source has one main voice (Play / Stop / IsPlaying) and any number of one-shots.
// Play replaces the main voice and leaves one-shots sounding. Stop silences the whole source,
// its one-shots included, as does disabling or destroying it. Changes to `volume` and `loop`
// reach the main voice on the next frame's Update; a one-shot keeps the volume it started with
// (`volume` times its scale).
#pragma once

#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_mixer.h"
#include "engine/component.h"

namespace eng {

class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioClipPtr clip;    // the main clip; none plays nothing
  float volume = 1.0f;  // gain of everything the source plays
  bool loop = false;    // the main clip wraps at its end

  AudioSource() = default;
  // A copy carries the settings, not the voices.
  AudioSource(const AudioSource& other)
      : ComponentOf(other), clip(other.clip), volume(other.volume), loop(other.loop) {}

  void Play();
  void Stop();
  bool IsPlaying() const;
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  // One-shots of this source still sounding.
  int PlayingOneShots() const;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  VoiceId main_{};
  float mainVolume_ = 1.0f;
  bool mainLoop_ = false;
  std::vector<VoiceId> oneShots_;
};

}  // namespace eng
