#include "platform/desktop/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/log.h"

namespace desktop {
namespace {

// The sound libraries under SDL (ALSA's above all) write their own diagnostics straight to
// stderr while probing for a device: eight lines on a machine without one. Unless the log is
// verbose they go to /dev/null for the length of the probe; our own lines are written after.
class QuietStderr {
 public:
  QuietStderr() {
    if (eng::IsVerboseLog()) return;
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ < 0 || null < 0 || ::dup2(null, STDERR_FILENO) < 0) Restore();
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() { Restore(); }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  int saved_ = -1;
};

}  // namespace

void SdlAudio::Pull(void* userdata, unsigned char* stream, int len) {
  auto* audio = static_cast<SdlAudio*>(userdata);
  const int frames = len / static_cast<int>(sizeof(float) * eng::AudioMixer::kChannels);
  audio->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
  // The last voice has ended: wake the main loop, which may be sleeping, to pause the device.
  if (audio->wakeEvent_ != 0 && audio->mixer_->PlayingCount() == 0 &&
      !audio->wakePosted_.exchange(true, std::memory_order_acq_rel)) {
    SDL_Event wake{};
    wake.type = audio->wakeEvent_;
    SDL_PushEvent(&wake);  // thread-safe; a full queue only delays the pause to the next event
  }
}

SdlAudio::~SdlAudio() {
  Close();
}

bool SdlAudio::Open(eng::AudioMixer& mixer) {
  if (mixer_) return true;
  int started = 0;
  {
    QuietStderr quiet;
    started = SDL_InitSubSystem(SDL_INIT_AUDIO);
  }
  if (started != 0) {
    eng::LogWarning(std::string("audio: no sound, SDL audio cannot start: ") + SDL_GetError());
    return false;
  }
  mixer_ = &mixer;
  if (!OpenDevice()) {
    mixer_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  const Uint32 wake = SDL_RegisterEvents(1);
  wakeEvent_ = wake == static_cast<Uint32>(-1) ? 0 : wake;
  const char* driver = SDL_GetCurrentAudioDriver();
  eng::LogInfo(std::string("audio: playing through SDL driver ") + (driver ? driver : "?"));
  return true;
}

bool SdlAudio::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = eng::AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = eng::AudioMixer::kChannels;
  want.samples = 512;
  want.callback = Pull;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts from our format to the device's.
  SDL_AudioDeviceID device = 0;
  {
    QuietStderr quiet;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (device == 0) {
    eng::LogWarning(std::string("audio: no sound, the audio device cannot be opened: ") + SDL_GetError());
    return false;
  }
  device_ = device;
  paused_ = false;
  wakePosted_.store(false, std::memory_order_release);
  SDL_PauseAudioDevice(device, 0);
  return true;
}

double SdlAudio::PauseWhileSilent(double now) {
  if (!mixer_) return -1.0;
  if (mixer_->PlayingCount() > 0) {
    // Cleared before resuming, so the callback posts again when this sound ends.
    wakePosted_.store(false, std::memory_order_release);
    if (device_ == 0 && !OpenDevice()) {
      Close();  // logged; the game goes on silent
      return -1.0;
    }
    if (paused_) SDL_PauseAudioDevice(device_, 0);
    paused_ = false;
    return -1.0;
  }
  if (device_ == 0) return -1.0;  // at rest, closed
  if (!paused_) {
    // A paused SDL device still wakes its thread for every buffer (it writes silence), so a
    // pause is only the short step: after kRestSeconds the device is closed and its thread ends.
    SDL_PauseAudioDevice(device_, 1);
    paused_ = true;
    silentSince_ = now;
  }
  const double left = silentSince_ + kRestSeconds - now;
  if (left > 0.0) return left;
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  device_ = 0;
  return -1.0;
}

void SdlAudio::Close() {
  if (!mixer_) return;
  // Closing waits for a running callback, so the mixer is never used after this.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  mixer_ = nullptr;
  paused_ = false;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace desktop
