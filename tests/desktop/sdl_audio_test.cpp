// The SDL audio output with SDL's dummy driver: the device pulls frames from the mixer on its own
// thread, and a driver that cannot start leaves the game silent with a warning.
#include "platform/desktop/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/audio_mixer.h"
#include "engine/log.h"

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

// A silent mixer pauses the device at once (its callback no longer runs) and closes it after the
// rest; a voice reopens it, and the voice's end posts the wake event so a sleeping loop can pause
// it again.
TEST(SdlAudioTest, DeviceRestsWhileTheMixerIsSilent) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  eng::AudioMixer mixer;
  desktop::SdlAudio audio;
  ASSERT_TRUE(audio.Open(mixer));
  ASSERT_NE(audio.wakeEventType(), 0u);
  constexpr double kRest = desktop::SdlAudio::kRestSeconds;

  EXPECT_DOUBLE_EQ(audio.PauseWhileSilent(10.0), kRest) << "the loop wakes in time to close the device";
  EXPECT_TRUE(audio.IsPaused());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a callback under way finishes
  const uint64_t pausedAt = mixer.OutputLevel().mixes;
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(mixer.OutputLevel().mixes, pausedAt) << "a paused device pulled frames";
  EXPECT_DOUBLE_EQ(audio.PauseWhileSilent(10.5), kRest - 0.5) << "the silence counts from its start";
  EXPECT_TRUE(audio.IsDeviceOpen());

  EXPECT_LT(audio.PauseWhileSilent(10.0 + kRest), 0.0);
  EXPECT_FALSE(audio.IsDeviceOpen()) << "closed after the rest";
  EXPECT_TRUE(audio.IsOpen());

  eng::VoiceId v = mixer.Play(ShortClip());
  EXPECT_LT(audio.PauseWhileSilent(20.0), 0.0);
  EXPECT_TRUE(audio.IsDeviceOpen()) << "reopened for the voice";
  EXPECT_FALSE(audio.IsPaused());
  SDL_Event event{};
  bool woken = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!woken && std::chrono::steady_clock::now() < deadline) {
    woken = SDL_WaitEventTimeout(&event, 100) != 0 && event.type == audio.wakeEventType();
  }
  EXPECT_TRUE(woken) << "the end of the last voice woke the loop";
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_DOUBLE_EQ(audio.PauseWhileSilent(21.0), kRest);
  EXPECT_TRUE(audio.IsPaused());

  audio.Close();
  EXPECT_FALSE(audio.IsOpen());
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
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
