// Damaged fonts and Ogg Vorbis streams that once made the third-party decoders read or free
// memory that was not theirs: each is refused with an error that names it, while the intact
// files beside them still load. The files live in the fuzz corpora (tests/fuzz/corpus/).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio_loader.h"
#include "engine/audio_mixer.h"
#include "engine/font_atlas.h"
#include "engine/log.h"

namespace {

const std::string kCorpus = std::string(CREASELY_SOURCE_DIR) + "/tests/fuzz/corpus/";

std::vector<unsigned char> ReadCorpus(const std::string& name) {
  std::ifstream in(kCorpus + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Case {
  const char* file;
  bool loads;
};

TEST(DamagedMedia, FontsWhoseTablesPointOutsideTheFileAreRefused) {
  const Case cases[] = {
      {"font/tiny.ttf", true},                   // three glyphs, one of them a composite
      {"font/long_loca_cmap12.ttf", true},       // 32-bit glyph offsets, a 32-bit character map
      {"font/loca_past_glyf.ttf", false},        // glyph offsets beyond the glyph table
      {"font/composite_cycle.ttf", false},       // a composite glyph made of itself
      {"font/crash-inverted-glyph-box", false},  // a glyph box with min above max
      {"font/tiny_cut.ttf", false},              // the last table cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    eng::LogCapture capture;
    const auto atlas = eng::FontAtlas::LoadFromMemory(ReadCorpus(c.file), c.file, 24.0f);
    EXPECT_EQ(atlas != nullptr, c.loads);
    EXPECT_EQ(capture.Contains(eng::LogLevel::Error, c.file), !c.loads);
  }
}

TEST(DamagedMedia, OggStreamsWithDamagedCommentHeadersAreRefused) {
  const Case cases[] = {
      {"audio/tone.ogg", true},
      {"audio/crash-ogg-comment-count", false},             // more comments than the packet holds
      {"audio/crash-ogg-comment-list-unallocated", false},  // a count too large to allocate
      {"audio/crash-ogg-comment-header-cut", false},        // the file ends inside the header
      {"audio/tone_cut.ogg", false},                        // the file ends inside the samples
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<unsigned char> bytes = ReadCorpus(c.file);
    for (eng::AudioLoad mode : {eng::AudioLoad::Decode, eng::AudioLoad::Stream}) {
      eng::LogCapture capture;
      const eng::AudioClipPtr clip = eng::LoadAudioClipFromMemory(bytes.data(), bytes.size(), c.file, mode);
      EXPECT_EQ(clip != nullptr, c.loads);
      EXPECT_EQ(capture.Contains(eng::LogLevel::Error, c.file), !c.loads);
      if (!clip) continue;
      // A streamed clip opens its own decoder on the mixer.
      eng::AudioMixer mixer;
      EXPECT_FALSE(mixer.Play(clip).IsNone());
      std::vector<float> out(2 * 512);
      mixer.Mix(out.data(), 512);
    }
  }
}

// What is not a regular file, or is far larger than any sound or font, is refused before a byte
// is read: a FIFO used to make the loaders wait for a writer that never comes.
TEST(DamagedMedia, SoundsAndFontsAreReadOnlyFromRegularFilesOfSaneSize) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "no FIFOs on the web build's file system";
#endif
  const std::string dir = testing::TempDir() + "creasely-media-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  { std::ofstream(dir + "/huge.ogg", std::ios::binary); }
  std::filesystem::resize_file(dir + "/huge.ogg", eng::kMaxAudioFileBytes + 1);  // sparse
  { std::ofstream(dir + "/huge.ttf", std::ios::binary); }
  std::filesystem::resize_file(dir + "/huge.ttf", eng::FontAtlas::kMaxFontFileBytes + 1);

  eng::LogCapture log;
  EXPECT_EQ(eng::LoadAudioClip(dir + "/fifo"), nullptr);
  EXPECT_EQ(eng::LoadAudioClip(dir + "/huge.ogg", eng::AudioLoad::Stream), nullptr);
  EXPECT_EQ(eng::LoadAudioClip(dir), nullptr);
  EXPECT_EQ(eng::FontAtlas::LoadFromFile(dir + "/fifo"), nullptr);
  EXPECT_EQ(eng::FontAtlas::LoadFromFile(dir + "/huge.ttf"), nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "not a regular file"), 2);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "larger than"), 2);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "is a folder"), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
