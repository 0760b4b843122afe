#include "platform/desktop/sdl_audio.h"

#include <SDL.h>

#include <string>

#include "engine/log.h"

namespace desktop {
namespace {

void PullFrames(void* userdata, Uint8* stream, int len) {
  auto* mixer = static_cast<eng::AudioMixer*>(userdata);
  const int frames = len / static_cast<int>(sizeof(float) * eng::AudioMixer::kChannels);
  mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(eng::AudioMixer& mixer) {
  if (device_ != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    eng::LogWarning(std::string("audio: no sound, SDL audio cannot start: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = eng::AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = eng::AudioMixer::kChannels;
  want.samples = 512;
  want.callback = PullFrames;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts from our format to the device's.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    eng::LogWarning(std::string("audio: no sound, the audio device cannot be opened: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = device;
  SDL_PauseAudioDevice(device, 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  eng::LogInfo(std::string("audio: playing through SDL driver ") + (driver ? driver : "?"));
  return true;
}

void SdlAudio::Close() {
  if (device_ == 0) return;
  // Closing waits for a running callback, so the mixer is never used after this.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace desktop
