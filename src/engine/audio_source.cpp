/*
 * Plays clips through handles into the default mixer: one for the main clip, a list for one-shots.
 * Play and PlayOneShot start voices, Update forwards later changes of volume and loop to the main
 * voice, and Stop, which disabling also runs, silences and forgets them all.
 */
#include "engine/audio_source.h"

#include <algorithm>

namespace eng {

void AudioSource::Play() {
  AudioMixer& mixer = DefaultMixer();
  mixer.Stop(main_);
  mainVolume_ = volume;
  mainLoop_ = loop;
  main_ = clip ? mixer.Play(clip, {.volume = volume, .loop = loop}) : VoiceId{};
}

void AudioSource::Stop() {
  AudioMixer& mixer = DefaultMixer();
  mixer.Stop(main_);
  main_ = {};
  for (VoiceId v : oneShots_) mixer.Stop(v);
  oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
  return DefaultMixer().IsPlaying(main_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) return;
  AudioMixer& mixer = DefaultMixer();
  // Handles of ended one-shots stay in the list until the next call here, so it is pruned before
  // it grows.
  std::erase_if(oneShots_, [&](VoiceId v) { return !mixer.IsPlaying(v); });
  VoiceId v = mixer.Play(oneShot, {.volume = volume * volumeScale, .loop = false});
  if (!v.IsNone()) oneShots_.push_back(v);
}

int AudioSource::PlayingOneShots() const {
  const AudioMixer& mixer = DefaultMixer();
  return static_cast<int>(
      std::count_if(oneShots_.begin(), oneShots_.end(), [&](VoiceId v) { return mixer.IsPlaying(v); }));
}

void AudioSource::Update() {
  // Compares with the values last sent, so an unchanged source makes no mixer calls.
  if (main_.IsNone() || (volume == mainVolume_ && loop == mainLoop_)) return;
  AudioMixer& mixer = DefaultMixer();
  mixer.SetVolume(main_, volume);
  mixer.SetLoop(main_, loop);
  mainVolume_ = volume;
  mainLoop_ = loop;
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace eng
