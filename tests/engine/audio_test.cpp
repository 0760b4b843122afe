// The mixer, audio sources and the clip loader, checked on the mixed samples themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_loader.h"
#include "engine/audio_mixer.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

using eng::AudioClip;
using eng::AudioClipPtr;
using eng::AudioMixer;

// Interleaved stereo output of `frames` frames.
std::vector<float> MixFrames(AudioMixer& mixer, int frames) {
  // Mix counts in frames, not floats: each frame takes a left and a right sample, so the buffer
  // needs twice `frames`.
  std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);  // garbage that Mix must overwrite
  mixer.Mix(out.data(), frames);
  return out;
}

// Largest absolute value on one side of the interleaved output. Starting at `channel` (0 left, 1
// right) and stepping by two keeps to that side; an empty buffer gives 0.
float Peak(const std::vector<float>& out, int channel) {
  float peak = 0.0f;
  for (size_t i = static_cast<size_t>(channel); i < out.size(); i += 2)
    peak = std::max(peak, std::fabs(out[i]));
  return peak;
}

// Compares exactly with zero, so even a faint residue of a voice fails it. An empty buffer counts
// as silent.
bool IsSilent(const std::vector<float>& out) {
  return std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; });
}

// Samples are interleaved, so the clip lasts samples.size() / channels frames. They are taken by
// value and moved in; callers that need their vector afterwards pass a copy.
AudioClipPtr MakeClip(int rate, int channels, std::vector<float> samples, const char* name = "synth") {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = rate;
  clip->channels = channels;
  clip->samples = std::move(samples);
  return clip;
}

// A mono clip holding one constant value: its level in the mix is easy to read.
AudioClipPtr Constant(float value, int frames = 480, const char* name = "constant") {
  // Made at the mixer's own rate, so one clip frame is one output frame and no interpolation blurs
  // the level.
  return MakeClip(AudioMixer::kSampleRate, 1, std::vector<float>(static_cast<size_t>(frames), value), name);
}

// A mono sine at 48 kHz with peak 0.5.
AudioClipPtr Sine(int frames = 4800) {
  // A step of 0.05 radians gives a period of about 126 frames, so the default clip holds some 38
  // periods and any mix of a few hundred frames reaches a crest.
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = 0.5f * static_cast<float>(std::sin(i * 0.05));
  return MakeClip(AudioMixer::kSampleRate, 1, std::move(s));
}

// ---- mixing ---------------------------------------------------------------------------------

TEST(AudioMixerTest, LoopingClipWrapsWithoutAGap) {
  AudioMixer mixer;
  constexpr int kLen = 100;
  std::vector<float> ramp(kLen);
  // Values run from 0.005 to 0.5, all different and none zero: a silent gap, a skipped frame or a
  // repeated one would each show as a mismatch.
  for (int i = 0; i < kLen; ++i) ramp[static_cast<size_t>(i)] = static_cast<float>(i + 1) / 200.0f;
  eng::VoiceId music = mixer.Play(MakeClip(AudioMixer::kSampleRate, 1, ramp), {.volume = 1.0f, .loop = true});

  // Odd block sizes so that wraps fall inside blocks as well as on their edges.
  std::vector<float> all;
  for (int block : {37, 100, 213}) {
    std::vector<float> out = MixFrames(mixer, block);
    all.insert(all.end(), out.begin(), out.end());
  }
  // The blocks add up to 350 frames, three and a half lengths of the clip. Frame 237, for example,
  // must hold ramp[37], whichever block it fell in.
  for (size_t n = 0; n < all.size() / 2; ++n) {
    ASSERT_FLOAT_EQ(all[2 * n], ramp[n % kLen]) << "frame " << n;
    ASSERT_FLOAT_EQ(all[2 * n + 1], ramp[n % kLen]) << "mono reaches the right side, frame " << n;
  }
  EXPECT_TRUE(mixer.IsPlaying(music));
}

// The clip is 100 frames and the mix 150, so the voice ends inside a block. Frame 99 is the last
// one heard, and the 50 frames after it must be written as zeros, not left with the garbage
// MixFrames put there.
TEST(AudioMixerTest, OneShotEndsAndItsHandleGoesStale) {
  AudioMixer mixer;
  eng::VoiceId shot = mixer.Play(Constant(0.25f, 100));
  std::vector<float> out = MixFrames(mixer, 150);
  EXPECT_FLOAT_EQ(out[2 * 99], 0.25f);
  EXPECT_TRUE(std::all_of(out.begin() + 2 * 100, out.end(), [](float s) { return s == 0.0f; }));
  EXPECT_FALSE(mixer.IsPlaying(shot));
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

// The same clip is started twice, 100 frames apart, so each voice must keep its own position in
// the shared samples.
TEST(AudioMixerTest, OverlappingOneShotsSum) {
  AudioMixer mixer;
  AudioClipPtr fold = Constant(0.25f, 400);
  mixer.Play(fold);
  std::vector<float> before = MixFrames(mixer, 100);
  mixer.Play(fold);  // the second must not cut the first
  std::vector<float> during = MixFrames(mixer, 100);
  EXPECT_FLOAT_EQ(Peak(before, 0), 0.25f);
  EXPECT_FLOAT_EQ(during[0], 0.5f);
  // Index 199 is the right sample of the last of the 100 frames, so the sum holds over the whole
  // block and on both sides.
  EXPECT_FLOAT_EQ(during[199], 0.5f);
  EXPECT_EQ(mixer.PlayingCount(), 2);
}

TEST(AudioMixerTest, StopSilencesTheNextMix) {
  AudioMixer mixer;
  eng::VoiceId music = mixer.Play(Sine(), {.volume = 1.0f, .loop = true});
  // Proves the voice was audible first; without this the silence checked below would hold for a
  // mixer that plays nothing at all.
  ASSERT_GT(Peak(MixFrames(mixer, 256), 0), 0.1f);
  mixer.Stop(music);
  EXPECT_FALSE(mixer.IsPlaying(music));
  EXPECT_TRUE(IsSilent(MixFrames(mixer, 256)));
}

// PlayingCount() == 0 is what lets a platform pause its device: it must count every voice that
// still has something to hand out, from Play on, and none once the voice has ended.
struct BusyCase {
  const char* name;
  bool streamed;
  bool loop;
  int framesMixed;  // after Play
  bool stop;        // Stop the voice after mixing
  int playing;
};

// Each case plays one voice, mixes some frames, perhaps stops it, and compares the count with what
// the case expects.
class AudioBusyTest : public testing::TestWithParam<BusyCase> {};

TEST_P(AudioBusyTest, PlayingCountFollowsTheVoice) {
  const BusyCase& c = GetParam();
  AudioClipPtr clip =
      c.streamed
          ? eng::LoadAudioClip(std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/audio/tone_44k_stereo.ogg",
                               eng::AudioLoad::Stream)
          : Constant(0.25f, 100);
  ASSERT_TRUE(clip);
  AudioMixer mixer;
  EXPECT_EQ(mixer.PlayingCount(), 0);
  eng::VoiceId v = mixer.Play(clip, {.volume = 1.0f, .loop = c.loop});
  EXPECT_EQ(mixer.PlayingCount(), 1) << "busy from Play on, before any Mix";
  // Mixes in blocks of at most 512 frames, the last one shorter: 1000 frames go as 512 and 488. A
  // stream is thereby read over many calls rather than in one.
  for (int done = 0; done < c.framesMixed; done += 512) MixFrames(mixer, std::min(512, c.framesMixed - done));
  if (c.stop) mixer.Stop(v);
  EXPECT_EQ(mixer.PlayingCount(), c.playing);
}

// The frame counts are chosen around the clip lengths. The constant lasts 100 frames, so 50 falls
// inside it and 150 beyond; the streamed tone lasts 9600 output frames, so 4800 is halfway, 12000
// is past its end and 24000 is two and a half loops.
INSTANTIATE_TEST_SUITE_P(Voices, AudioBusyTest,
                         testing::Values(BusyCase{"OneShotPlaying", false, false, 50, false, 1},
                                         BusyCase{"OneShotEnded", false, false, 150, false, 0},
                                         BusyCase{"LoopPastItsEnd", false, true, 1000, false, 1},
                                         BusyCase{"LoopStopped", false, true, 1000, true, 0},
                                         BusyCase{"StreamPlaying", true, false, 4800, false, 1},
                                         BusyCase{"StreamEnded", true, false, 12000, false, 0},
                                         BusyCase{"StreamLoopingPastItsEnd", true, true, 24000, false, 1},
                                         BusyCase{"StreamStopped", true, true, 4800, true, 0}),
                         [](const testing::TestParamInfo<BusyCase>& p) { return std::string(p.param.name); });

// A handle must identify one voice, not merely a slot: once the slot is taken again, calls with
// the old handle must have no effect.
TEST(AudioMixerTest, StaleHandleCannotReachTheVoiceInItsSlot) {
  AudioMixer mixer;
  eng::VoiceId old = mixer.Play(Constant(0.25f));
  mixer.Stop(old);
  eng::VoiceId fresh = mixer.Play(Constant(0.5f));
  // The test rests on both voices sharing a slot. With different slots the old handle would miss
  // the new voice anyway, and the checks below would prove nothing.
  ASSERT_EQ(fresh.index, old.index) << "the freed slot is reused";
  mixer.SetVolume(old, 0.0f);
  mixer.Stop(old);
  EXPECT_TRUE(mixer.IsPlaying(fresh));
  // Had the stale SetVolume got through, this sample would be 0; had the stale Stop got through,
  // the voice would be gone.
  EXPECT_FLOAT_EQ(MixFrames(mixer, 8)[0], 0.5f);
}

// The expected ratio is the product of the two volumes, as in "both": 0.7 * 0.5 = 0.35.
struct GainCase {
  const char* name;
  float voiceVolume;
  float master;
  float expectedRatio;
};

class AudioGainTest : public testing::TestWithParam<GainCase> {};

TEST_P(AudioGainTest, PeakFollowsVoiceAndMasterVolume) {
  const GainCase& c = GetParam();
  AudioMixer mixer;
  mixer.SetMasterVolume(c.master);
  mixer.Play(Sine(), {.volume = c.voiceVolume, .loop = false});
  // Covers about 32 periods of the sine, so some sample lies very close to a crest. A single crest
  // can be missed by up to 0.025 radians, an error of about 0.0003, which is more than the
  // tolerance below.
  const std::vector<float> out = MixFrames(mixer, 4000);
  // Dividing by the sine's own peak of 0.5 leaves the gain alone. Both sides are checked because a
  // mono clip feeds left and right alike.
  EXPECT_NEAR(Peak(out, 0) / 0.5f, c.expectedRatio, 1e-4);
  EXPECT_NEAR(Peak(out, 1) / 0.5f, c.expectedRatio, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Volumes, AudioGainTest,
                         testing::Values(GainCase{"unity", 1.0f, 1.0f, 1.0f},
                                         GainCase{"music", 0.7f, 1.0f, 0.7f},
                                         GainCase{"master", 1.0f, 0.5f, 0.5f},
                                         GainCase{"both", 0.7f, 0.5f, 0.35f},
                                         GainCase{"muted", 0.0f, 1.0f, 0.0f}),
                         [](const testing::TestParamInfo<GainCase>& p) { return std::string(p.param.name); });

// The level meter reports what was handed out: silence, a steady level, and a tone landing in
// the band that holds its frequency.
TEST(AudioMixerTest, OutputLevelMeasuresTheLastMix) {
  // The meter is read after each mix and describes that mix alone, while `mixes` keeps counting
  // through the whole test.
  AudioMixer mixer;
  EXPECT_EQ(mixer.OutputLevel().mixes, 0u);
  MixFrames(mixer, 256);
  eng::MixLevel silent = mixer.OutputLevel();
  // A mix with no voices still counts as one, with zero levels.
  EXPECT_EQ(silent.mixes, 1u);
  EXPECT_EQ(silent.peak, 0.0f);
  EXPECT_EQ(silent.rms, 0.0f);

  mixer.Play(Constant(0.25f, 48000), {.volume = 1.0f, .loop = true});
  // A tenth of a second in one call, which gives the band filters time to settle on the constant.
  // For a constant signal the rms equals the peak, hence 0.25 for both.
  MixFrames(mixer, 4800);
  eng::MixLevel steady = mixer.OutputLevel();
  EXPECT_NEAR(steady.peak, 0.25f, 1e-6f);
  EXPECT_NEAR(steady.rms, 0.25f, 1e-3f);
  EXPECT_GT(steady.bands[0], 0.2f);  // a constant is all lowest band once the filters settle
  EXPECT_LT(steady.bands[3], 0.01f);

  // A 10 kHz tone: the highest band carries it, the lowest next to nothing.
  mixer.StopAll();
  // One second of a 10 kHz tone is 10000 whole cycles, so the loop has no jump at its seam that
  // would leak energy into the lower bands.
  std::vector<float> tone(48000);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.5f * static_cast<float>(
                         std::sin(2.0 * 3.14159265358979 * 10000.0 * static_cast<double>(i) / 48000.0));
  mixer.Play(MakeClip(AudioMixer::kSampleRate, 1, std::move(tone)), {.volume = 1.0f, .loop = true});
  MixFrames(mixer, 4800);
  eng::MixLevel high = mixer.OutputLevel();
  // The rms of a sine is its amplitude over the square root of two: 0.5 / 1.414 is about 0.354.
  EXPECT_NEAR(high.rms, 0.5f / std::sqrt(2.0f), 0.01f);
  EXPECT_GT(high.bands[3], 5.0f * high.bands[0]);
  EXPECT_GT(high.bands[3], high.bands[1]);
  // The three mixes are the silent one, the constant and the tone; Play and StopAll do not add to
  // the count.
  EXPECT_EQ(high.mixes, 3u);
}

TEST(AudioMixerTest, SumIsClippedToTheUnitRange) {
  AudioMixer mixer;
  for (int i = 0; i < 3; ++i) mixer.Play(Constant(0.5f));
  // 960 samples in two channels are 480 frames, as long as the mono constants, so all voices are
  // still sounding in both mixes below.
  mixer.Play(MakeClip(AudioMixer::kSampleRate, 2, std::vector<float>(960, -0.6f)));  // L and R -0.6
  const std::vector<float> out = MixFrames(mixer, 64);
  // 3 * 0.5 - 0.6 = 0.9. The three positive voices alone reach 1.5, so clipping a partial sum to
  // 1.0 would have given 0.4: the limit must apply to the finished sum.
  EXPECT_FLOAT_EQ(out[0], 0.9f);
  for (int i = 0; i < 3; ++i)
    mixer.Play(MakeClip(AudioMixer::kSampleRate, 1, std::vector<float>(480, -0.9f)));
  // Three more voices at -0.9 bring the sum to 0.9 - 2.7 = -1.8, which is clipped to -1.
  const std::vector<float> low = MixFrames(mixer, 64);
  EXPECT_FLOAT_EQ(low[0], -1.0f);
  mixer.StopAll();
  for (int i = 0; i < 3; ++i) mixer.Play(Constant(0.5f));
  // The upper limit: 3 * 0.5 = 1.5 comes out as 1.
  EXPECT_FLOAT_EQ(MixFrames(mixer, 64)[0], 1.0f);
}

// A ramp is reproduced exactly by linear interpolation, so every resampled frame can be checked.
struct RateCase {
  const char* name;
  int rate;
  int channels;
};

class AudioResampleTest : public testing::TestWithParam<RateCase> {};

TEST_P(AudioResampleTest, FramesLieOnTheSourceRamp) {
  const RateCase& c = GetParam();
  constexpr int kFrames = 2205;
  // The right ramp has the opposite sign and half the slope of the left, so swapped or merged
  // channels cannot pass. Both stay well inside the unit range (2204 / 4000 = 0.551), out of reach
  // of clipping.
  auto rampL = [](double pos) { return static_cast<float>(pos / 4000.0); };
  auto rampR = [](double pos) { return static_cast<float>(-pos / 8000.0); };
  std::vector<float> s;
  for (int i = 0; i < kFrames; ++i) {
    s.push_back(rampL(i));
    if (c.channels == 2) s.push_back(rampR(i));
  }
  AudioMixer mixer;
  eng::VoiceId v = mixer.Play(MakeClip(c.rate, c.channels, s));
  // Source frames advanced per output frame: 22050 / 48000 = 0.459375 for the slowest case, 2 for
  // the 96 kHz one.
  const double step = static_cast<double>(c.rate) / AudioMixer::kSampleRate;
  // Interpolation needs a source frame on either side, so the comparison stops at the last one,
  // 2204. At 22050 Hz that gives 2204 / 0.459375, cut to 4797 output frames.
  const int expectedFrames = static_cast<int>((kFrames - 1) / step);  // output frames inside the clip
  // The 20 extra frames carry the position past the clip's end in each case, so the voice must
  // have finished by the last check. Their samples are not compared.
  const std::vector<float> out = MixFrames(mixer, expectedFrames + 20);
  for (int n = 0; n < expectedFrames; ++n) {
    const double pos = n * step;
    ASSERT_NEAR(out[2 * static_cast<size_t>(n)], rampL(pos), 1e-5) << "frame " << n;
    // A mono clip has a single ramp, which must appear on the right side as well.
    const float right = c.channels == 2 ? rampR(pos) : rampL(pos);
    ASSERT_NEAR(out[2 * static_cast<size_t>(n) + 1], right, 1e-5) << "frame " << n;
  }
  EXPECT_FALSE(mixer.IsPlaying(v)) << "the clip lasts its own duration at the output rate";
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioResampleTest,
                         testing::Values(RateCase{"Mono22050", 22050, 1}, RateCase{"Stereo44100", 44100, 2},
                                         RateCase{"Stereo48000", 48000, 2}, RateCase{"Mono96000", 96000, 1}),
                         [](const testing::TestParamInfo<RateCase>& p) { return std::string(p.param.name); });

// The music is started first and is therefore the oldest voice of all; only its loop flag can
// spare it when a place is needed.
TEST(AudioMixerTest, FullMixerTakesTheOldestOneShotButNeverALoop) {
  AudioMixer mixer;
  eng::VoiceId music = mixer.Play(Constant(0.01f), {.volume = 1.0f, .loop = true});
  std::vector<eng::VoiceId> shots;
  // Counts from 1 because the music already holds a voice: this fills the mixer exactly. Nothing
  // is mixed in between, so no shot ends by itself and their order of age is the order of the Play
  // calls.
  for (int i = 1; i < AudioMixer::kMaxVoices; ++i) shots.push_back(mixer.Play(Constant(0.01f)));
  eng::VoiceId extra = mixer.Play(Constant(0.01f));
  EXPECT_FALSE(extra.IsNone());
  EXPECT_TRUE(mixer.IsPlaying(music));
  // The first shot gave up its voice to the extra one, while the last shot keeps playing.
  EXPECT_FALSE(mixer.IsPlaying(shots.front()));
  EXPECT_TRUE(mixer.IsPlaying(shots.back()));
}

// ---- streamed Ogg Vorbis ------------------------------------------------------------------

const std::string kToneOgg = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/audio/tone_44k_stereo.ogg";

// Compares the two ways of loading one file, sample by sample, with the fully decoded clip as the
// reference.
TEST(AudioStreamTest, StreamPlaysTheSameSamplesAsTheDecodedClip) {
  AudioClipPtr decoded = eng::LoadAudioClip(kToneOgg, eng::AudioLoad::Decode);
  AudioClipPtr streamed = eng::LoadAudioClip(kToneOgg, eng::AudioLoad::Stream);
  ASSERT_TRUE(decoded && streamed);
  ASSERT_TRUE(streamed->streamed());
  EXPECT_EQ(decoded->sampleRate, 44100);
  EXPECT_EQ(decoded->channels, 2);

  // Looping over three lengths covers the stream's wraps, its block edges and the resampler.
  const int frames = static_cast<int>(decoded->samples.size() / 2 * 48000 / 44100) * 3;
  // Each clip gets a mixer of its own, so the two outputs can be set side by side. The tone's 0.2
  // s are 8820 source frames, or 9600 at the output, which makes `frames` 28800.
  AudioMixer a;
  AudioMixer b;
  a.Play(decoded, {.volume = 1.0f, .loop = true});
  b.Play(streamed, {.volume = 1.0f, .loop = true});
  std::vector<float> fromDecoded;
  std::vector<float> fromStream;
  // Runs in whole blocks, so it ends a little beyond `frames`, at 57 * 512 = 29184. Since 9600 is
  // not a multiple of 512, the first wrap falls inside a block.
  for (int done = 0; done < frames; done += 512) {
    std::vector<float> x = MixFrames(a, 512);
    std::vector<float> y = MixFrames(b, 512);
    fromDecoded.insert(fromDecoded.end(), x.begin(), x.end());
    fromStream.insert(fromStream.end(), y.begin(), y.end());
  }
  for (size_t i = 0; i < fromDecoded.size(); ++i)
    ASSERT_NEAR(fromStream[i], fromDecoded[i], 1e-6) << "sample " << i;
  // The fixture's tone: 0.5 on the left, 0.25 on the right.
  EXPECT_NEAR(Peak(fromStream, 0), 0.5f, 0.05f);
  // Different levels on the two sides reveal swapped channels, which the comparison above would
  // miss if both ways of loading swapped them.
  EXPECT_NEAR(Peak(fromStream, 1), 0.25f, 0.05f);
}

// Checks the end from both sides: still playing at 9000 frames, over at 10000.
TEST(AudioStreamTest, NonLoopingStreamEndsAfterItsDuration) {
  AudioClipPtr streamed = eng::LoadAudioClip(kToneOgg, eng::AudioLoad::Stream);
  ASSERT_TRUE(streamed);
  AudioMixer mixer;
  eng::VoiceId v = mixer.Play(streamed);
  MixFrames(mixer, 9000);  // the tone lasts 0.2 s = 9600 frames
  EXPECT_TRUE(mixer.IsPlaying(v));
  MixFrames(mixer, 1000);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

// ---- loading --------------------------------------------------------------------------------

void Put16(std::vector<unsigned char>& b, uint16_t v) {
  // WAV numbers are little-endian, so the low byte goes first whatever the byte order of the
  // machine.
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
// Low byte first again: 22050 is 0x5622 and is written as 22 56 00 00.
void Put32(std::vector<unsigned char>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}
// Copies exactly four characters and no terminator, so a tag must be padded to four, as "fmt " is
// with its space.
void PutTag(std::vector<unsigned char>& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}

// A WAV file: RIFF header, an optional odd-sized chunk before the format, "fmt ", "data".
struct WavDef {
  // In a WAV header format 1 is integer PCM and 3 is floating point. The defaults describe a plain
  // mono 16-bit file, and a test changes just the fields it is about.
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  std::vector<unsigned char> data;
  bool oddChunkFirst = false;
  uint32_t dataSizeExtra = 0;  // claims more data than there is
};

// Writes the header fields as given, without checking that they agree with the data; the damaged
// cases depend on that.
std::vector<unsigned char> MakeWav(const WavDef& d) {
  std::vector<unsigned char> b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // readers do not rely on the RIFF size
  PutTag(b, "WAVE");
  if (d.oddChunkFirst) {
    PutTag(b, "LIST");
    // The size field says 3 although 4 bytes follow, since RIFF pads odd chunks without counting
    // the pad. A reader that forgets the pad looks for "fmt " one byte too early and does not find
    // it.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // 3 bytes and a pad byte
  }
  PutTag(b, "fmt ");
  // Size of the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
  Put32(b, 16);
  Put16(b, d.format);
  Put16(b, d.channels);
  Put32(b, d.rate);
  // Bytes per second, then bytes per frame: 44100 and 2 for the defaults.
  Put32(b, d.rate * d.channels * d.bits / 8);
  Put16(b, static_cast<uint16_t>(d.channels * d.bits / 8));
  Put16(b, d.bits);
  PutTag(b, "data");
  // Only the declared size grows with dataSizeExtra; the bytes written stay the same.
  Put32(b, static_cast<uint32_t>(d.data.size()) + d.dataSizeExtra);
  b.insert(b.end(), d.data.begin(), d.data.end());
  return b;
}

std::vector<unsigned char> Pcm16(std::initializer_list<int16_t> values) {
  std::vector<unsigned char> b;
  // The cast keeps the two's complement bits: -32768 becomes 0x8000, written as 00 80.
  for (int16_t v : values) Put16(b, static_cast<uint16_t>(v));
  return b;
}

std::vector<unsigned char> Float32(std::initializer_list<float> values) {
  std::vector<unsigned char> b;
  for (float v : values) {
    uint32_t raw = 0;
    // Copies the bit pattern of the float into an integer so that Put32 can write it low byte
    // first.
    std::memcpy(&raw, &v, sizeof raw);
    Put32(b, raw);
  }
  return b;
}

// The name stands in for a file path; the damaged cases look for it in the error log.
AudioClipPtr LoadBytes(const std::vector<unsigned char>& bytes, const char* name = "test.wav",
                       eng::AudioLoad mode = eng::AudioLoad::Decode) {
  return eng::LoadAudioClipFromMemory(bytes.data(), bytes.size(), name, mode);
}

TEST(AudioLoaderTest, DecodesWavSamples) {
  WavDef pcm;
  pcm.channels = 2;
  // Two stereo frames that include both ends of the 16-bit range. Samples are divided by 32768, so
  // 16384 gives 0.5 and -32768 exactly -1, while 32767 stays just below 1. Dividing by a power of
  // two is exact here, which is why the result can be compared with ==.
  pcm.data = Pcm16({0, 16384, -32768, 32767});
  pcm.oddChunkFirst = true;
  AudioClipPtr a = LoadBytes(MakeWav(pcm));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->channels, 2);
  EXPECT_EQ(a->sampleRate, 22050);
  EXPECT_EQ(a->samples, (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));

  WavDef flt;
  flt.format = 3;
  flt.bits = 32;
  flt.rate = 48000;
  // Float samples must arrive unscaled.
  flt.data = Float32({0.25f, -0.75f, 1.0f});
  AudioClipPtr b = LoadBytes(MakeWav(flt));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->channels, 1);
  EXPECT_EQ(b->samples, (std::vector<float>{0.25f, -0.75f, 1.0f}));
}

// Each case carries its bytes and the loading mode, because encoded data can be refused on either
// path.
struct DamagedCase {
  const char* name;
  std::vector<unsigned char> bytes;
  eng::AudioLoad mode;
};

std::vector<unsigned char> FixtureBytes() {
  std::ifstream in(kToneOgg, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<DamagedCase> DamagedCases() {
  std::vector<DamagedCase> cases;
  // Starts from a well-formed file of four samples and applies one edit, so a refusal can be put
  // down to that edit.
  auto wav = [](auto edit) {
    WavDef d;
    d.data = Pcm16({1, 2, 3, 4});
    edit(d);
    return MakeWav(d);
  };
  // Breaks off in the middle of the RIFF size field.
  cases.push_back({"TruncatedHeader", {'R', 'I', 'F', 'F', 0, 0}, eng::AudioLoad::Decode});
  // Declares 108 bytes of samples where only 8 follow.
  cases.push_back({"DataPastTheEnd", wav([](WavDef& d) { d.dataSizeExtra = 100; }), eng::AudioLoad::Decode});
  // Six bytes are two whole 24-bit samples, so the data length gives no reason to refuse the file;
  // the sample width must.
  cases.push_back({"TwentyFourBit", wav([](WavDef& d) {
                     d.bits = 24;
                     d.data.resize(6);
                   }),
                   eng::AudioLoad::Decode});
  // Six bytes make one whole frame of three 16-bit samples, which leaves the channel count as the
  // reason.
  cases.push_back({"ThreeChannels", wav([](WavDef& d) {
                     d.channels = 3;
                     d.data.resize(6);
                   }),
                   eng::AudioLoad::Decode});
  // A 16-bit stereo frame takes 4 bytes, so 6 bytes are one and a half frames.
  cases.push_back({"HalfFrame", wav([](WavDef& d) {
                     d.channels = 2;
                     d.data.resize(6);
                   }),
                   eng::AudioLoad::Decode});
  cases.push_back({"NoSamples", wav([](WavDef& d) { d.data.clear(); }), eng::AudioLoad::Decode});
  // With a rate of 0 the step through the source would be 0 as well, and a voice would have no way
  // to reach its end.
  cases.push_back({"ZeroRate", wav([](WavDef& d) { d.rate = 0; }), eng::AudioLoad::Decode});
  cases.push_back(
      {"NotAudio", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, eng::AudioLoad::Decode});
  std::vector<unsigned char> ogg = FixtureBytes();
  // The first 60 bytes of a real file: it begins as genuine Ogg and breaks off before any audio.
  // Both modes must refuse it on loading, so a stream may not put the failure off until Play.
  std::vector<unsigned char> oggHead(ogg.begin(), ogg.begin() + 60);
  cases.push_back({"OggHeaderOnlyDecode", oggHead, eng::AudioLoad::Decode});
  cases.push_back({"OggHeaderOnlyStream", oggHead, eng::AudioLoad::Stream});
  // Built at its full size: growing a four-byte vector trips g++ 12's array-bounds check at -O3.
  std::vector<unsigned char> oggJunk(400, 0x5A);
  // Has the right opening tag with filler behind it, so recognising the tag alone must not be
  // enough to accept a stream.
  std::copy_n("OggS", 4, oggJunk.begin());
  cases.push_back({"OggJunk", oggJunk, eng::AudioLoad::Stream});
  return cases;
}

class AudioDamagedTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(AudioDamagedTest, GivesNoClipAndLogsTheName) {
  // The capture has to exist before the load, or the message would be logged unseen.
  eng::LogCapture log;
  EXPECT_EQ(LoadBytes(GetParam().bytes, "damaged_sound.bin", GetParam().mode), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "damaged_sound.bin"));
}

INSTANTIATE_TEST_SUITE_P(Files, AudioDamagedTest, testing::ValuesIn(DamagedCases()),
                         [](const testing::TestParamInfo<DamagedCase>& p) {
                           return std::string(p.param.name);
                         });

// A file that cannot be opened is reported in the same way as a damaged one: a null clip and an
// error that names it.
TEST(AudioLoaderTest, MissingFileLogsItsPath) {
  eng::LogCapture log;
  EXPECT_EQ(eng::LoadAudioClip("/nonexistent/fold.wav"), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "/nonexistent/fold.wav"));
}

TEST(AudioLoaderTest, StreamCutShortPlaysWhatItHasThenEnds) {
  std::vector<unsigned char> ogg = FixtureBytes();
  ogg.resize(ogg.size() * 9 / 10);  // the headers fill most of this small file; they stay whole
  // Unlike the header-only case, this must load: with whole headers the damage comes to light only
  // while playing.
  AudioClipPtr clip = LoadBytes(ogg, "cut.ogg", eng::AudioLoad::Stream);
  ASSERT_TRUE(clip);
  AudioMixer mixer;
  eng::VoiceId v = mixer.Play(clip, {.volume = 1.0f, .loop = true});
  MixFrames(mixer, 48000);  // loops over what decodes; must neither crash nor hang
  // The test leaves open whether the voice is still playing at this point. Stop is fine either
  // way, as a stale handle is ignored.
  mixer.Stop(v);
  EXPECT_TRUE(IsSilent(MixFrames(mixer, 64)));
}

// The clip is put together by hand, past the loader's checks, so the bad data first meets a
// decoder inside Play. Play must answer with an empty handle and leave no voice behind.
TEST(AudioMixerTest, UnopenableStreamIsRefusedWithAnError) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "broken_music.ogg";
  clip->vorbis.assign(300, 0x11);
  AudioMixer mixer;
  eng::LogCapture log;
  EXPECT_TRUE(mixer.Play(clip).IsNone());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "broken_music.ogg"));
  EXPECT_TRUE(IsSilent(MixFrames(mixer, 64)));
}

// ---- audio sources --------------------------------------------------------------------------

class AudioSourceTest : public testing::Test {
 protected:
  // The default mixer is shared by all tests in the process, so voices or a master volume left
  // over from an earlier one would alter the levels measured here.
  void SetUp() override {
    mixer().StopAll();
    mixer().SetMasterVolume(1.0f);
  }
  // Runs before the fixture's members are destroyed, so the voices are stopped while the world and
  // its source still exist.
  void TearDown() override { mixer().StopAll(); }
  static AudioMixer& mixer() { return eng::DefaultMixer(); }

  eng::World world;
  // Its initialiser uses `world`, so it must stay declared after it. The world owns the component;
  // this is just a reference to it.
  eng::AudioSource& source = world.CreateObject("Speaker").AddComponent<eng::AudioSource>();
};

TEST_F(AudioSourceTest, PlayStopAndVolumeOfTheMainClip) {
  source.clip = Sine();
  source.volume = 0.7f;
  source.loop = true;
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // Sine peak times source volume: 0.5 * 0.7 = 0.35.
  EXPECT_NEAR(Peak(MixFrames(mixer(), 4000), 0), 0.35f, 1e-4);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(IsSilent(MixFrames(mixer(), 256)));
}

TEST_F(AudioSourceTest, VolumeChangeReachesThePlayingClipOnUpdate) {
  source.clip = Constant(0.5f, 48000);
  source.Play();
  source.volume = 0.5f;
  // Setting the field does not touch the mixer; the component passes the new volume on when the
  // frame updates it. The very first sample afterwards must already be 0.5 * 0.5 = 0.25, with no
  // fade.
  world.Frame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(MixFrames(mixer(), 16)[0], 0.25f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndSurvivePlayButNotStop) {
  source.clip = Constant(0.125f, 48000);
  AudioClipPtr fold = Constant(0.25f, 4800);
  source.PlayOneShot(fold, 1.0f);
  source.PlayOneShot(fold, 0.5f);
  EXPECT_EQ(source.PlayingOneShots(), 2);
  source.Play();
  // The one-shots at volumes 1 and 0.5 give 0.25 and 0.125, and the main clip adds 0.125. Each
  // one-shot keeps the volume it was started with.
  EXPECT_FLOAT_EQ(MixFrames(mixer(), 16)[0], 0.25f + 0.125f + 0.125f);
  source.Play();  // restarting the main clip leaves the one-shots alone
  EXPECT_EQ(source.PlayingOneShots(), 2);
  // Stop ends the one-shots along with the main clip, in contrast to Play.
  source.Stop();
  EXPECT_EQ(source.PlayingOneShots(), 0);
  EXPECT_TRUE(IsSilent(MixFrames(mixer(), 16)));
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilent) {
  source.clip = Constant(0.5f, 48000);
  source.loop = true;
  source.Play();
  source.PlayOneShot(Constant(0.25f, 48000));
  world.Destroy(source.gameObject());
  // Destruction is given a frame to take effect before the check. From here on `source` must not
  // be used, since its object is gone. Both voices were long enough to keep sounding, so the
  // silence comes from the destruction.
  world.Frame(1.0 / 60.0);
  EXPECT_TRUE(IsSilent(MixFrames(mixer(), 16)));
}

// The main clip is left unset and the one-shot is null; both calls must do nothing, and nothing
// may reach the mixer.
TEST_F(AudioSourceTest, EmptyClipPlaysNothing) {
  source.Play();
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(IsSilent(MixFrames(mixer(), 16)));
}

}  // namespace
