// The desktop audio output: an SDL audio device (32-bit float, stereo, 48 kHz) whose callback
// pulls frames from a mixer, the default one unless told otherwise.
//
//   desktop::SdlAudio audio;
//   audio.Open();      // false, with a logged warning, when there is no device: the game runs silent
//   ...
//   double wait = audio.PauseWhileSilent(now);   // each frame, before waiting for events
//   ...
//   audio.Close();     // also on destruction
//
// SDL converts to whatever the device really takes. The usual SDL_AUDIODRIVER values work,
// "dummy" and "disk" included.
//
// Silence costs nothing: an open device wakes SDL's audio thread for every buffer even when the
// mixer has no voice, paused or not. So PauseWhileSilent pauses the device as soon as the mixer
// plays nothing, closes it (its thread ends) once the silence has lasted kRestSeconds, and
// resumes or reopens it when a voice plays; called after each frame, that adds at most a frame
// to a sound's start (and the reopening, after a rest). When the last voice ends while the main
// thread sleeps, the callback posts one event of wakeEventType() so the loop wakes to pause.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/audio_mixer.h"

namespace desktop {

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Open(eng::AudioMixer& mixer = eng::DefaultMixer());
  void Close();
  static constexpr double kRestSeconds = 2.0;

  // Open, whether or not its device is (see the top of this file).
  bool IsOpen() const { return mixer_ != nullptr; }
  bool IsDeviceOpen() const { return device_ != 0; }
  bool IsPaused() const { return paused_ || device_ == 0; }

  // Main thread, before waiting for events; `now` in seconds. Returns how long the caller may
  // sleep before calling again so that the device closes on time (negative: no limit).
  double PauseWhileSilent(double now);
  // The event the callback posts when the mixer falls silent (0 when none could be registered).
  uint32_t wakeEventType() const { return wakeEvent_; }

 private:
  static void Pull(void* userdata, unsigned char* stream, int len);
  bool OpenDevice();  // logs why it cannot

  uint32_t device_ = 0;
  eng::AudioMixer* mixer_ = nullptr;
  bool paused_ = false;
  double silentSince_ = 0.0;
  uint32_t wakeEvent_ = 0;
  // Set by the callback when it has posted the wake event; cleared by the main thread whenever
  // the mixer plays, so each fall into silence posts once.
  std::atomic<bool> wakePosted_{false};
};

}  // namespace desktop
