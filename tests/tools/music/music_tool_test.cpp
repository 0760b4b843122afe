// The audio content tool's pieces: the MIDI writer's event order, folding a render into a loop
// and measuring its seam, and the composer's tracks (inside their loop, in key, every part
// playing, the same bytes from the same seed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "music/composer.h"
#include "music/loop_seam.h"
#include "music/midi_file.h"

namespace {

using namespace music_tools;

// One channel message read back from the track. The tick is absolute, summed from the deltas, and
// b stays 0 for program changes, which carry a single data byte.
struct Event {
  int64_t tick;
  int status;  // channel messages only; meta events are skipped
  int a, b;
};

// Reads a big-endian number of up to four bytes. The cast to uint8_t matters: a plain char of 0x80
// or more could sign-extend and overwrite the higher bytes. Bytes 01 e0 give 1 * 256 + 224 = 480.
uint32_t Big(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
  return v;
}

// Reads back a format-0 file as written by EncodeMidiFile (no running status).
std::vector<Event> ParseTrack(const std::string& file, int64_t* lastTick = nullptr) {
  std::vector<Event> events;
  size_t at = 14 + 8;  // header chunk, then the track chunk's id and length
  // The chunk length at offset 18 counts only the bytes after itself, so it is added to 22, where
  // the first event begins.
  const size_t end = at + Big(file, 18, 4);
  int64_t tick = 0;
  while (at < end) {
    uint64_t delta = 0;
    uint8_t byte;
    // Delta times hold seven bits a byte, high bits first, and a set top bit means another byte
    // follows: 83 60 is 3 * 128 + 96 = 480.
    do {
      byte = static_cast<uint8_t>(file[at++]);
      delta = delta << 7 | (byte & 0x7f);
    } while (byte & 0x80);
    // Added before the message kind is known, so the deltas of skipped meta events count too and
    // later ticks stay right.
    tick += static_cast<int64_t>(delta);
    const int status = static_cast<uint8_t>(file[at]);
    if (status == 0xff) {
      // A meta event is ff, a type, a length and its data. The length is read as one byte, so this
      // holds for data under 128 bytes.
      at += 3 + static_cast<uint8_t>(file[at + 2]);
    } else if ((status & 0xf0) == 0xc0) {
      events.push_back({tick, status, static_cast<uint8_t>(file[at + 1]), 0});
      at += 2;
    } else {
      events.push_back(
          {tick, status, static_cast<uint8_t>(file[at + 1]), static_cast<uint8_t>(file[at + 2])});
      at += 3;
    }
  }
  // This is the tick of the last event of either kind, so a closing meta event after the final
  // note is included.
  if (lastTick) *lastTick = tick;
  return events;
}

TEST(MidiFile, HeaderTempoAndTheClosingTick) {
  MidiSong song{.ticksPerBeat = 480, .microsPerBeat = 750000};
  song.channels.push_back({.channel = 0, .program = 12});
  song.notes.push_back({.channel = 0, .start = 0, .length = 480, .key = 60, .velocity = 80});
  song.endTick = 4000;
  const std::string file = EncodeMidiFile(song);
  ASSERT_GT(file.size(), 30u);
  EXPECT_EQ(file.substr(0, 4), "MThd");
  EXPECT_EQ(Big(file, 8, 2), 0u);   // format 0
  EXPECT_EQ(Big(file, 10, 2), 1u);  // one track
  EXPECT_EQ(Big(file, 12, 2), 480u);
  EXPECT_EQ(file.substr(14, 4), "MTrk");
  // Everything after the first 22 bytes must belong to the one track chunk.
  EXPECT_EQ(Big(file, 18, 4), file.size() - 22);
  // The tempo meta event carries 750000 microseconds a beat.
  const size_t tempo = file.find("\xff\x51\x03");
  ASSERT_NE(tempo, std::string::npos);
  EXPECT_EQ(Big(file, tempo + 3, 3), 750000u);
  int64_t last = 0;
  const std::vector<Event> events = ParseTrack(file, &last);
  EXPECT_EQ(last, 4000) << "a renderer keeps time until the closing tick";
  bool program = false;
  for (const Event& e : events) program |= e.status == 0xc0 && e.a == 12;
  EXPECT_TRUE(program);
}

TEST(MidiFile, AKeyStruckAgainIsReleasedBeforeItStrikes) {
  MidiSong song;
  song.notes = {
      {.channel = 0, .start = 0, .length = 500, .key = 60, .velocity = 80},  // overlaps the next
      {.channel = 0, .start = 480, .length = 480, .key = 60, .velocity = 80},
      {.channel = 1, .start = 100, .length = 1000, .key = 60, .velocity = 80},  // another channel
      {.channel = 0, .start = 960, .length = 240, .key = 60, .velocity = 80},   // starts as the second ends
  };
  // Keyed by channel and key, so key 60 on channel 1 may overlap key 60 on channel 0.
  std::map<std::pair<int, int>, int64_t> soundingSince;
  std::map<int, int64_t> soundedUntil;
  for (const Event& e : ParseTrack(EncodeMidiFile(song))) {
    const int kind = e.status & 0xf0, channel = e.status & 0x0f;
    // Any 0x90 counts as a strike whatever its velocity, so releases have to be written as 0x80
    // messages.
    if (kind == 0x90) {
      EXPECT_FALSE(soundingSince.count({channel, e.a})) << "key struck while sounding at tick " << e.tick;
      soundingSince[{channel, e.a}] = e.tick;
    } else if (kind == 0x80) {
      ASSERT_TRUE(soundingSince.count({channel, e.a})) << "release of a silent key at tick " << e.tick;
      soundingSince.erase({channel, e.a});
      soundedUntil[channel] = e.tick;
    }
  }
  EXPECT_TRUE(soundingSince.empty());
  // Channel 0 ends with the last note, 960 + 240, and channel 1 with 100 + 1000.
  EXPECT_EQ(soundedUntil[0], 1200);
  EXPECT_EQ(soundedUntil[1], 1100);
}

Sound Mono(std::vector<float> samples) {
  Sound s;
  s.channels = 1;
  s.samples = std::move(samples);
  return s;
}

TEST(LoopSeam, FoldingAddsTheTailOntoTheHeadAndWrapsAgain) {
  const Sound render = Mono({1, 2, 3, 4, 10, 20, 30, 40, 100, 200});
  const Sound loop = FoldLoop(render, 4);
  // Ten frames folded at four wrap twice: 1 + 10 + 100 = 111 and 2 + 20 + 200 = 222, while the
  // last two slots get only one addition.
  EXPECT_EQ(loop.samples, (std::vector<float>{111, 222, 33, 44}));
  Sound stereo;
  stereo.channels = 2;
  stereo.samples = {1, -1, 2, -2, 3, -3};
  // The loop length is in frames, not samples: the third stereo frame (3, -3) lands on the first,
  // giving 4 and -4.
  EXPECT_EQ(FoldLoop(stereo, 2).samples, (std::vector<float>{4, -4, 2, -2}));
}

TEST(LoopSeam, MeasureFindsACutMidCycleButNotAWholeNumberOfCycles) {
  // One cycle is 100 frames, so 48000 frames hold exactly 480 cycles and the wave runs on smoothly
  // across the seam.
  const auto sine = [](size_t frames) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i)
      s[i] = static_cast<float>(0.5 * std::sin(2 * 3.14159265358979 * static_cast<double>(i) / 100.0));
    return Mono(std::move(s));
  };
  const LoopLevels whole = MeasureLoop(sine(48000), 2400);
  EXPECT_LE(whole.seamJump, whole.typicalJump * 1.01);
  EXPECT_LT(whole.seamStepDb, 0.1);
  EXPECT_NEAR(whole.peak, 0.5, 1e-3);
  // A sine's RMS is its peak over the square root of two, here about 0.354 or -9 dB.
  EXPECT_NEAR(whole.rmsDb, 20 * std::log10(0.5 / std::sqrt(2.0)), 0.05);
  // A quarter cycle more: the last sample sits at the crest and the loop jumps back to zero.
  const LoopLevels cut = MeasureLoop(sine(48025), 2400);
  // The jump is about 0.5, against at most about 0.031 between neighbouring samples.
  EXPECT_GT(cut.seamJump, 5 * cut.typicalJump);
  // A loop that falls silent before its end steps hard at the seam.
  Sound fading = sine(48000);
  // Silences exactly the last 2400 frames, the same length as the window passed to MeasureLoop.
  for (size_t i = 45600; i < 48000; ++i) fading.samples[i] = 0;
  EXPECT_GT(MeasureLoop(fading, 2400).seamStepDb, 40.0);
}

TEST(LoopSeam, NormaliseMeetsTheLevelUnlessThePeakWouldPassItsCeiling) {
  Sound quiet = Mono(std::vector<float>(1000, 0.01f));
  Normalise(quiet, -20.0, 0.85);
  // A constant 0.01 is -40 dB, so reaching -20 dB takes a gain of 10, and 0.1 is well under the
  // ceiling.
  EXPECT_NEAR(quiet.samples[0], 0.1f, 1e-4);
  Sound spiky = Mono(std::vector<float>(1000, 0.01f));
  spiky.samples[500] = 0.5f;
  Normalise(spiky, -6.0, 0.85);
  // Reaching -6 dB would take a gain of about 27 and push the spike past 13, so the ceiling
  // decides: 0.85 / 0.5 is a gain of 1.7.
  EXPECT_NEAR(spiky.samples[500], 0.85f, 1e-4);
}

TEST(Composer, EveryTrackPlaysAllItsPartsInKeyInsideItsLoop) {
  // Scale degrees in semitones above the tonic, not absolute keys.
  const std::map<Mode, std::set<int>> scales = {{Mode::Major, {0, 2, 4, 5, 7, 9, 11}},
                                                {Mode::Minor, {0, 2, 3, 5, 7, 8, 10}},
                                                {Mode::Dorian, {0, 2, 3, 5, 7, 9, 10}},
                                                {Mode::Mixolydian, {0, 2, 4, 5, 7, 9, 10}}};
  ASSERT_EQ(TrackStyles().size(), 11u);
  std::set<std::string> names;
  for (const TrackStyle& style : TrackStyles()) {
    SCOPED_TRACE(style.name);
    EXPECT_TRUE(names.insert(style.name).second);
    const double seconds = static_cast<double>(LoopFrames(style, 48000)) / 48000;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
    const MidiSong song = ComposeTrack(style);
    const int64_t loop = LoopTicks(style);
    std::map<int, int> notesOnChannel;
    for (const MidiNote& n : song.notes) {
      ++notesOnChannel[n.channel];
      EXPECT_GE(n.start, 0);
      EXPECT_LE(n.start + n.length, loop) << "a note runs past the seam";
      EXPECT_GE(n.velocity, 1);
      EXPECT_LE(n.velocity, 127);
    }
    // A channel without notes reads as 0 here, since the map's operator[] inserts a zero, and so
    // fails the check.
    for (const MidiChannelSetup& c : song.channels)
      EXPECT_GT(notesOnChannel[c.channel], 0) << "channel " << c.channel;
    // The melody (the first channel) stays in the mode's scale and near its register.
    ASSERT_FALSE(song.channels.empty());
    const int leadChannel = song.channels[0].channel;
    for (const MidiNote& n : song.notes) {
      if (n.channel != leadChannel) continue;
      // The remainder of a negative number is negative in C++, hence the second step: a key one
      // below the tonic gives -1, then 11.
      EXPECT_TRUE(scales.at(style.mode).count(((n.key - style.tonic) % 12 + 12) % 12)) << "key " << n.key;
      EXPECT_GE(n.key, style.lead.low - 3);
      EXPECT_LE(n.key, style.lead.high + 3);
    }
    EXPECT_EQ(EncodeMidiFile(song), EncodeMidiFile(ComposeTrack(style))) << "the same seed, another piece";
  }
}

}  // namespace
