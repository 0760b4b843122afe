// The background music behind the music switch, heard through the default mixer: which track
// plays, from where, and what is recorded.
#include "settings/music_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio_mixer.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "game/mono_wav.h"

namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV whose samples rise by one step per frame from `level`: the mix tells which
// track plays and how far into it.
void WriteRamp(const fs::path& path, int16_t level, int frames = 48000) {
  // The sum is made as an int and cut back to 16 bits, so a long ramp leaves the 16-bit range:
  // from 13000 it passes 32767 after 19767 frames. Tests should listen near a track's start.
  WriteMonoWav(path, frames, [level](int i) { return static_cast<int16_t>(level + i); });
}

// Levels lie 4000 apart and a ramp climbs one step a frame, so track 0 reaches track 1's level
// after 4000 frames. Listen can name the track only within that distance of its start.
constexpr int16_t kTrackLevel[] = {1000, 5000, 9000, 13000};

// Each test gets its own preferences, world and four WAV files, and judges the manager by what
// comes out of the default mixer. A test writes its preferences first, then calls StartManager,
// then alternates manager calls with Listen. World and preferences are destroyed in reverse order
// of declaration, so the preferences outlive the world.
class MusicManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::SetCurrentPreferences(&prefs_);
    eng::DefaultMixer().StopAll();
    // Full master volume lets Listen undo the music volume alone to recover the file's sample.
    eng::DefaultMixer().SetMasterVolume(1.0f);
    dir_ = fs::temp_directory_path() /
           ("creasely_music_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A parameterised test's name ends in a slash and a number, which makes this a nested path, so
    // all levels have to be created.
    fs::create_directories(dir_);
    for (int i = 0; i < 4; ++i) {
      const fs::path p = dir_ / ("track0" + std::to_string(i) + ".wav");
      WriteRamp(p, kTrackLevel[i]);
      paths_.push_back(p.string());
    }
  }
  void TearDown() override {
    eng::DefaultMixer().StopAll();
    // The preferences are a member of the fixture, so the global pointer is cleared before they
    // are destroyed.
    eng::SetCurrentPreferences(nullptr);
    fs::remove_all(dir_);
  }

  // The clip list has to be in place before the first frame, since that frame runs Start. Saved
  // settings a test wants seen at startup must be written before this call.
  MusicManager& StartManager() {
    MusicManager& m = world_.CreateObject("Game Manager").AddComponent<MusicManager>();
    m.clips = paths_;
    world_.Frame(1.0 / 60.0);  // runs Start
    return m;
  }

  // The track heard now (by its level at volume 0.7) and how many frames into it, read from the
  // next `frames` mixed frames; -1 when silent.
  struct Heard {
    int track = -1;
    int offset = -1;
  };
  // Mixing moves playback on by all the frames asked for, but only the first left sample is
  // decoded; a long Listen thus doubles as a way to let time pass. Dividing by the music volume
  // and multiplying by 32768 restores the 16-bit value: track 2 at its start mixes as about 0.192
  // and comes back as 9000, offset 0.
  static Heard Listen(int frames = 8) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    eng::DefaultMixer().Mix(out.data(), frames);
    const float sample = out[0] / MusicManager::MUSIC_VOLUME * 32768.0f;
    if (out[0] == 0.0f) return {};
    // Goes from the highest level down, because 9000 is also above the levels of tracks 0 and 1.
    // The added half keeps a value such as 8999.99, left by float rounding, with its own track.
    for (int t = 3; t >= 0; --t) {
      if (sample + 0.5f >= kTrackLevel[t]) return {t, static_cast<int>(sample - kTrackLevel[t] + 0.5f)};
    }
    return {};
  }
  // A status never written reads as 2 for track 0 and -1 for the others.
  std::vector<int> Statuses() const {
    std::vector<int> s;
    for (int i = 0; i < 4; ++i)
      s.push_back(prefs_.GetInt("Track" + std::to_string(i) + "Status", i == 0 ? 2 : -1));
    return s;
  }
  // Needs four values, one per track.
  void SetStatuses(std::vector<int> s) {
    for (int i = 0; i < 4; ++i)
      prefs_.SetInt("Track" + std::to_string(i) + "Status", s[static_cast<size_t>(i)]);
  }

  eng::MemoryPreferences prefs_;
  eng::World world_;
  fs::path dir_;
  std::vector<std::string> paths_;
};

TEST_F(MusicManagerTest, FreshInstallPlaysTrackZeroLoopingAtSevenTenths) {
  MusicManager& m = StartManager();
  eng::AudioSource* src = MusicManager::AudioSrc();
  ASSERT_NE(src, nullptr);
  EXPECT_EQ(&src->gameObject(), &m.gameObject());
  EXPECT_FLOAT_EQ(src->volume, 0.7f);
  EXPECT_TRUE(src->loop);
  EXPECT_TRUE(src->IsPlaying());
  const Heard h = Listen();
  EXPECT_EQ(h.track, 0);
  // World frames do not move the mixer on, so the first Listen hears the very first sample.
  EXPECT_EQ(h.offset, 0);
}

TEST_F(MusicManagerTest, MusicOffAtStartHoldsTheRecordedTrackSilently) {
  prefs_.SetInt("MusicEnable", 0);
  prefs_.SetInt("CurrentTrackIndex", 2);
  MusicManager& m = StartManager();
  EXPECT_FALSE(m.IsMusicEnabled());
  EXPECT_EQ(Listen().track, -1);
  ASSERT_NE(MusicManager::AudioSrc()->clip, nullptr);
  // The source holds the recorded track even though nothing is heard.
  EXPECT_EQ(m.SourceClipPath(), paths_[2]);
}

TEST_F(MusicManagerTest, TracksAreReadOnlyWhenTheyPlay) {
  // Every track but the recorded one is missing: starting reads only the recorded one.
  for (int i : {0, 2, 3}) fs::remove(paths_[static_cast<size_t>(i)]);
  prefs_.SetInt("CurrentTrackIndex", 1);
  eng::LogCapture log;
  MusicManager& m = StartManager();
  EXPECT_EQ(Listen().track, 1);
  // "track0" is part of all four file names, so this one count covers an error about any of them.
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "track0"), 0);
  // Previewing a missing track logs it and plays nothing; the game goes on.
  m.PlayPreviewMusic(3);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "track03"), 1);
  // The recorded track does not play on behind a failed preview; it returns only with
  // StopPreviewMusic.
  EXPECT_EQ(Listen().track, -1);
  m.StopPreviewMusic();
  EXPECT_EQ(Listen().track, 1);
}

TEST_F(MusicManagerTest, OggTracksStreamWhilePlaying) {
  const fs::path ogg = dir_ / "track00.ogg";
  fs::copy_file(std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/audio/tone_44k_stereo.ogg", ogg);
  // The path is swapped before StartManager hands the list to the manager.
  paths_[0] = ogg.string();
  StartManager();
  ASSERT_NE(MusicManager::AudioSrc()->clip, nullptr);
  EXPECT_TRUE(MusicManager::AudioSrc()->clip->streamed());
  EXPECT_TRUE(MusicManager::AudioSrc()->IsPlaying());
}

TEST_F(MusicManagerTest, PreviewRecordsNothingAndStopReturnsToTheRecordedTrackFromItsStart) {
  prefs_.SetInt("CurrentTrackIndex", 1);
  MusicManager& m = StartManager();
  // Moves 480 frames into the track, so the offset of 0 checked after the preview proves a
  // restart; a resumed track would read well above 0.
  Listen(480);
  m.PlayPreviewMusic(3);
  EXPECT_EQ(Listen().track, 3);
  EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", -1), 1);
  // The manager's current index stays on the recorded track while the source plays the preview.
  EXPECT_EQ(m.CurrentClipIndex(), 1);
  m.StopPreviewMusic();
  const Heard h = Listen();
  EXPECT_EQ(h.track, 1);
  EXPECT_EQ(h.offset, 0);
  EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", -1), 1);
}

TEST_F(MusicManagerTest, PreviewAndStopDoNothingWithMusicOff) {
  prefs_.SetInt("MusicEnable", 0);
  SetStatuses({2, 1, 1, -1});
  MusicManager& m = StartManager();
  m.PlayPreviewMusic(3);
  EXPECT_EQ(Listen().track, -1);
  EXPECT_EQ(m.SourceClipPath(), paths_[0]);
  m.StopPreviewMusic();
  EXPECT_EQ(Listen().track, -1);
  // Checks for the key itself, since a default value written back would also count as recording.
  EXPECT_FALSE(prefs_.HasKey("CurrentTrackIndex"));
}

// The parameter says whether music is on; what gets recorded must be the same either way.
class PlayMusicTest : public MusicManagerTest, public testing::WithParamInterface<bool> {};

TEST_P(PlayMusicTest, RecordsTheTrackAndTheSingleSelectedStatus) {
  prefs_.SetInt("MusicEnable", GetParam() ? 1 : 0);
  SetStatuses({2, 1, 1, -1});
  MusicManager& m = StartManager();
  m.PlayMusic(2);
  // The old selection drops from 2 to 1, track 2 rises from 1 to 2, and the -1 of track 3 is left
  // alone.
  EXPECT_EQ(Statuses(), (std::vector<int>{1, 1, 2, -1}));
  EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", -1), 2);
  EXPECT_EQ(Listen().track, GetParam() ? 2 : -1);
}

INSTANTIATE_TEST_SUITE_P(MusicOnAndOff, PlayMusicTest, testing::Bool());

TEST_F(MusicManagerTest, ToggleStopsAtOnceAndRestartsTheTrackInUseFromItsStart) {
  prefs_.SetInt("CurrentTrackIndex", 2);
  MusicManager& m = StartManager();
  // As in the preview test, playback is moved on first so that offset 0 shows a restart.
  Listen(960);
  m.MusicToggle();
  EXPECT_FALSE(m.IsMusicEnabled());
  EXPECT_EQ(prefs_.GetInt("MusicEnable", -1), 0);
  EXPECT_EQ(Listen().track, -1);
  m.MusicToggle();
  EXPECT_EQ(prefs_.GetInt("MusicEnable", -1), 1);
  const Heard h = Listen();
  EXPECT_EQ(h.track, 2);
  EXPECT_EQ(h.offset, 0);
  // The test set no statuses and an unset one reads as -1 here, so the 2 was written by the
  // manager.
  EXPECT_EQ(Statuses()[2], 2);
}

TEST_F(MusicManagerTest, RecordedIndexOutsideTheListFallsBackToTrackZero) {
  prefs_.SetInt("CurrentTrackIndex", 40);
  eng::LogCapture log;
  MusicManager& m = StartManager();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "recorded track 40"));
  EXPECT_EQ(m.CurrentClipIndex(), 0);
  EXPECT_EQ(Listen().track, 0);
  // An index outside the list is refused and changes nothing.
  m.PlayMusic(-1);
  // With four clips, 4 is the first index past the end.
  m.PlayPreviewMusic(4);
  // The fallback is held in memory only: the saved 40 is not overwritten, neither at start nor by
  // the refused calls.
  EXPECT_EQ(prefs_.GetInt("CurrentTrackIndex", -1), 40);
  EXPECT_EQ(m.CurrentClipIndex(), 0);
}

TEST_F(MusicManagerTest, AdoptedClipIsUsedInsteadOfReadingTheFile) {
  // With the file gone, the clip can only come from AdoptClip.
  fs::remove(paths_[0]);
  eng::AudioClipPtr readAhead = std::make_shared<eng::AudioClip>(
      eng::AudioClip{"ahead", 48000, 1, std::vector<float>(4800, 0.25f), {}});
  MusicManager& m = world_.CreateObject("Game Manager").AddComponent<MusicManager>();
  m.clips = paths_;
  // Has to come before the first frame, when Start picks its clip, which is why StartManager is
  // not used here.
  m.AdoptClip(paths_[0], readAhead);
  world_.Frame(1.0 / 60.0);
  EXPECT_EQ(MusicManager::AudioSrc()->clip, readAhead);
}

TEST(MusicTrackList, ReadsPlainFileNamesInOrderAndKeepsIndicesOfBadEntries) {
  const fs::path root = fs::temp_directory_path() / "creasely_track_list";
  fs::create_directories(root / "music");
  {
    // The stream is a temporary, closed at the end of the statement, so the list is fully written
    // before it is read.
    std::ofstream(root / "music" / "tracks.json")
        << R"([{"file": "track00.ogg", "name": "Morning"}, {"file": "../../etc/passwd"}, {"name": "no file"},
              {"file": "track03.ogg"}])";
  }
  eng::LogCapture log;
  const std::vector<std::string> tracks = MusicManager::ReadTrackList(root.string());
  ASSERT_EQ(tracks.size(), 4u);
  EXPECT_EQ(tracks[0], root.string() + "/music/track00.ogg");
  // A refused entry keeps its place as an empty path. Dropping it would shift track03 from index 3
  // to 1, and saved track numbers are such indices.
  EXPECT_EQ(tracks[1], "");
  EXPECT_EQ(tracks[2], "");
  EXPECT_EQ(tracks[3], root.string() + "/music/track03.ogg");
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "plays nothing"), 2);

  fs::remove_all(root);
}

// A list that cannot be used, for whatever reason, is one warning and the shipped names.
TEST(MusicTrackList, AnUnusableListIsOneWarningAndTheDefaultTracks) {
  const fs::path root = fs::temp_directory_path() / "creasely_track_list_bad";
  const fs::path list = root / "music" / "tracks.json";
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* reason;
  };
  // Opening a FIFO to read can block until something writes to it, so that case has to be
  // recognised by file type. The too-large list is a valid empty array padded to two bytes over
  // the limit, so size alone rules it out.
  const Case cases[] = {
      {"missing", [] {}, "no such file"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0); }, "not a regular file"},
      {"a folder", [&] { fs::create_directories(list); }, "is a folder"},
      {"too large",
       [&] { std::ofstream(list) << "[" << std::string(MusicManager::MAX_TRACK_LIST_BYTES, ' ') << "]"; },
       "larger"},
      {"too deep", [&] { std::ofstream(list) << std::string(30000, '[') << std::string(30000, ']'); },
       "deep"},
      {"not JSON", [&] { std::ofstream(list) << "{not json"; }, "not valid JSON"},
      {"not an array", [&] { std::ofstream(list) << R"({"file": "track00.ogg"})"; }, "not a JSON array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
#ifdef __EMSCRIPTEN__
    if (std::string(c.what) == "a FIFO") continue;  // the web build's file system has none
#endif
    // Each case puts a different kind of thing at the same path, so the last one has to go first.
    fs::remove_all(root);
    fs::create_directories(root / "music");
    c.make();
    eng::LogCapture log;
    const std::vector<std::string> tracks = MusicManager::ReadTrackList(root.string());
    ASSERT_EQ(tracks.size(), static_cast<size_t>(MusicManager::DEFAULT_TRACK_COUNT));
    EXPECT_EQ(tracks.front(), root.string() + "/music/track00.ogg");
    EXPECT_EQ(tracks.back(), root.string() + "/music/track10.ogg");
    // Fatal, because the checks below index the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, c.reason)) << log.lines()[0].text;
    // Keeps the warning from echoing a huge list into the log.
    EXPECT_LT(log.lines()[0].text.size(), 300u);
  }
  fs::remove_all(root);
}

TEST(MusicTrackList, AListOfThousandsKeepsTheFirstSixtyFourWithBoundedWarnings) {
  const fs::path root = fs::temp_directory_path() / "creasely_track_list_long";
  fs::create_directories(root / "music");
  {
    std::ofstream out(root / "music" / "tracks.json");
    out << "[";
    for (int i = 0; i < 5000; ++i) out << (i ? "," : "") << "{}";
    out << "]";
  }
  eng::LogCapture log;
  EXPECT_EQ(MusicManager::ReadTrackList(root.string()).size(), MusicManager::MAX_TRACKS);
  // At most one warning for each kept entry and one more for the list as a whole, however many
  // entries follow.
  EXPECT_LE(log.lines().size(), MusicManager::MAX_TRACKS + 1);
  fs::remove_all(root);
}

}  // namespace
