// The desktop audio output: an SDL audio device (32-bit float, stereo, 48 kHz) whose callback
// pulls frames from a mixer, the default one unless told otherwise.
//
//   desktop::SdlAudio audio;
//   audio.Open();      // false, with a logged warning, when there is no device: the game runs silent
//   ...
//   audio.Close();     // also on destruction
//
// SDL converts to whatever the device really takes. The usual SDL_AUDIODRIVER values work,
// "dummy" and "disk" included.
#pragma once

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
  bool IsOpen() const { return device_ != 0; }

 private:
  uint32_t device_ = 0;
};

}  // namespace desktop
