// The SDL audio output with SDL's dummy driver: the device pulls frames from the mixer on its own
// thread, and a driver that cannot start leaves the game silent with a warning.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/audio_mixer.h"
#include "engine/log.h"
#include "platform/desktop/sdl_audio.h"

namespace {

// A 0.05 s one-shot: it ends only when someone pulls its frames.
eng::AudioClipPtr ShortClip() {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->channels = 1;
  clip->samples.assign(2400, 0.25f);
  return clip;
}

TEST(SdlAudioTest, DummyDevicePullsFramesFromTheMixer) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  eng::AudioMixer mixer;
  desktop::SdlAudio audio;
  ASSERT_TRUE(audio.Open(mixer));
  EXPECT_TRUE(audio.IsOpen());
  eng::VoiceId v = mixer.Play(ShortClip());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (mixer.IsPlaying(v) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(mixer.IsPlaying(v)) << "the device's callback mixed the clip to its end";
  audio.Close();
  EXPECT_FALSE(audio.IsOpen());
}

TEST(SdlAudioTest, UnknownDriverRunsSilentWithAWarning) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  eng::LogCapture log;
  desktop::SdlAudio audio;
  EXPECT_FALSE(audio.Open());
  EXPECT_FALSE(audio.IsOpen());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "audio: no sound"));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
