// The listening check of the shipped audio: every music track and sound effect decoded with the
// engine's own loader, checked for length, headroom, and (music) a seam that the ear cannot find:
// no sample jump larger than the music's own, no level step larger than its own largest, no
// fade to or from silence at either side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/audio_loader.h"
#include "engine/audio_mixer.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(CREASELY_SOURCE_DIR) / "content";
constexpr size_t kTrackCount = 11;
// Windows either side of a point, for its level step: 50 ms, short enough to hear as one moment.
constexpr double kWindowSeconds = 0.05;

double Db(double energy) {
  return 10.0 * std::log10(std::max(energy, 1e-12));
}

// A decoded clip as the loop the mixer plays: energy sums over two rounds so that a window may
// run across the end-to-start seam.
class Loop {
 public:
  explicit Loop(const eng::AudioClip& clip) : clip_(clip), channels_(static_cast<size_t>(clip.channels)) {
    frames_ = clip.samples.size() / channels_;
    sums_.assign(2 * frames_ + 1, 0.0);
    for (size_t f = 0; f < 2 * frames_; ++f) {
      double e = 0;
      for (size_t k = 0; k < channels_; ++k) e += Sample(f % frames_, k) * Sample(f % frames_, k);
      sums_[f + 1] = sums_[f] + e / static_cast<double>(channels_);
    }
  }

  size_t frames() const { return frames_; }
  double Sample(size_t frame, size_t channel) const { return clip_.samples[frame * channels_ + channel]; }
  double Seconds() const { return static_cast<double>(frames_) / clip_.sampleRate; }

  double Peak() const {
    double peak = 0;
    for (float v : clip_.samples) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    return peak;
  }
  // Mean energy in dB over [first, first + count) frames of the looped signal.
  double LevelDb(size_t first, size_t count) const {
    return Db((sums_[first + count] - sums_[first]) / static_cast<double>(count));
  }
  double WholeLevelDb() const { return LevelDb(0, frames_); }
  // |level before t - level after t| for windows of `window` frames; t in [window, 2 * frames - window].
  double StepDb(size_t t, size_t window) const {
    return std::fabs(LevelDb(t - window, window) - LevelDb(t, window));
  }

  // The largest frame-to-frame change on any channel at the seam (last frame to first).
  double SeamJump() const {
    double jump = 0;
    for (size_t k = 0; k < channels_; ++k)
      jump = std::max(jump, std::fabs(Sample(0, k) - Sample(frames_ - 1, k)));
    return jump;
  }
  // The `permille`-th permille of frame-to-frame changes inside the loop.
  double JumpQuantile(size_t permille) const {
    std::vector<float> jumps;
    jumps.reserve(frames_ * channels_);
    for (size_t f = 0; f + 1 < frames_; ++f) {
      for (size_t k = 0; k < channels_; ++k)
        jumps.push_back(static_cast<float>(std::fabs(Sample(f + 1, k) - Sample(f, k))));
    }
    // In 64 bits: the product passes 2^32 for a long track, and size_t is 32 bits in wasm.
    const size_t rank =
        static_cast<size_t>(std::min<uint64_t>(jumps.size() - 1, uint64_t{jumps.size()} * permille / 1000));
    std::nth_element(jumps.begin(), jumps.begin() + static_cast<std::ptrdiff_t>(rank), jumps.end());
    return jumps[rank];
  }

 private:
  const eng::AudioClip& clip_;
  size_t channels_;
  size_t frames_ = 0;
  std::vector<double> sums_;
};

nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

uintmax_t FileSize(const fs::path& path) {
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  EXPECT_FALSE(error) << path << ": " << error.message();
  return error ? 0 : size;
}

TEST(ShippedMusic, TrackListNamesElevenFilesInOrderWithinTheBudget) {
  const nlohmann::json tracks = ReadJson(kContent / "music" / "tracks.json");
  ASSERT_TRUE(tracks.is_array());
  ASSERT_EQ(tracks.size(), kTrackCount);
  std::set<std::string> names;
  uintmax_t bytes = 0;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const std::string expected = "track" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".ogg";
    ASSERT_TRUE(tracks[i].is_object());
    EXPECT_EQ(tracks[i].value("file", ""), expected);
    const std::string name = tracks[i].value("name", "");
    EXPECT_FALSE(name.empty()) << expected;
    EXPECT_TRUE(names.insert(name).second) << "two tracks are called " << name;
    bytes += FileSize(kContent / "music" / expected);
  }
  EXPECT_LT(bytes, 4u * 1000 * 1000) << "the music together";
}

class ShippedTrack : public testing::TestWithParam<size_t> {};

TEST_P(ShippedTrack, LoopsWithoutAnAudibleSeam) {
  const nlohmann::json tracks = ReadJson(kContent / "music" / "tracks.json");
  ASSERT_TRUE(tracks.is_array() && tracks.size() > GetParam());
  const std::string file = tracks[GetParam()].value("file", "");
  const eng::AudioClipPtr clip = eng::LoadAudioClip((kContent / "music" / file).string());
  ASSERT_TRUE(clip) << file;
  // Played at the mixer's own rate, a loop is not resampled and keeps its exact length.
  EXPECT_EQ(clip->sampleRate, eng::AudioMixer::kSampleRate) << file;
  EXPECT_EQ(clip->channels, 2) << file;
  const Loop loop(*clip);
  EXPECT_GE(loop.Seconds(), 30.0) << file;
  EXPECT_LE(loop.Seconds(), 60.0) << file;
  if (tracks[GetParam()].contains("seconds")) {
    EXPECT_NEAR(loop.Seconds(), tracks[GetParam()]["seconds"].get<double>(), 0.051) << file;
  }

  EXPECT_LT(loop.Peak(), 0.98) << file << ": headroom below full scale";
  const double level = loop.WholeLevelDb();
  EXPECT_GT(level, -32.0) << file << ": too quiet";
  EXPECT_LT(level, -12.0) << file << ": too loud beside the effects";

  // A click is a jump between the last and the first sample larger than the music makes itself.
  EXPECT_LE(loop.SeamJump(), loop.JumpQuantile(999)) << file << ": a click at the seam";

  const size_t window = static_cast<size_t>(kWindowSeconds * clip->sampleRate);
  const size_t n = loop.frames();
  // Neither side of the seam fades to silence: a cut-off tail or a fade-in would.
  EXPECT_GT(loop.LevelDb(n - window, window), level - 30.0) << file << ": the end falls silent";
  EXPECT_GT(loop.LevelDb(0, window), level - 30.0) << file << ": the start rises from silence";
  // The step at the seam is no larger than the music's own largest, measured every 5 ms inside
  // the loop (its bar lines and attacks), and never a jolt in absolute terms.
  double inner = 0;
  const size_t hop = static_cast<size_t>(clip->sampleRate / 200);
  for (size_t t = window; t + window <= n; t += hop) inner = std::max(inner, loop.StepDb(t, window));
  const double seam = loop.StepDb(n, window);
  EXPECT_LE(seam, inner + 1.5) << file << ": the seam steps more than the music ever does";
  EXPECT_LT(seam, 18.0) << file;
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, ShippedTrack, testing::Range<size_t>(0, kTrackCount),
                         [](const testing::TestParamInfo<size_t>& param) {
                           return "track" + std::to_string(param.param);
                         });

TEST(ShippedEffects, AreShortCleanAndWithinTheirBudget) {
  struct Case {
    const char* name;
    double minSeconds, maxSeconds;
  };
  const Case cases[] = {{"fold", 0.15, 0.8}, {"unfold", 0.15, 0.8}, {"success", 0.4, 2.0}};
  uintmax_t bytes = 0;
  std::vector<eng::AudioClipPtr> clips;
  for (const Case& c : cases) {
    const fs::path path = kContent / "sounds" / (std::string(c.name) + ".ogg");
    bytes += FileSize(path);
    const eng::AudioClipPtr clip = eng::LoadAudioClip(path.string());
    ASSERT_TRUE(clip) << c.name;
    clips.push_back(clip);
    const Loop sound(*clip);
    EXPECT_GE(sound.Seconds(), c.minSeconds) << c.name;
    EXPECT_LE(sound.Seconds(), c.maxSeconds) << c.name;
    EXPECT_LT(sound.Peak(), 0.98) << c.name;
    EXPECT_GT(sound.Peak(), 0.2) << c.name << ": barely audible";
    // It starts and stops on (near) silence: 2 ms at each end, far below the body.
    const size_t edge = static_cast<size_t>(0.002 * clip->sampleRate);
    const double body = sound.WholeLevelDb();
    EXPECT_LT(sound.LevelDb(sound.frames() - edge, edge), body - 20.0) << c.name << ": ends with a click";
    EXPECT_LT(std::fabs(sound.Sample(0, 0)), 0.05) << c.name << ": starts with a click";
  }
  EXPECT_LT(bytes, 100u * 1000) << "the effects together";
  // Folding and unfolding sound different, not one file twice.
  EXPECT_NE(clips[0]->samples.size(), clips[1]->samples.size());
}

}  // namespace
