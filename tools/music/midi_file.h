// A Standard MIDI File writer (format 0, one track): the composer's notes, each channel's
// program, volume, pan and effect sends, and the tempo. Writing the format needs no library.
//
//   MidiSong song{.ticksPerBeat = 480, .microsPerBeat = 600000};
//   song.channels.push_back({.channel = 0, .program = 0});
//   song.notes.push_back({.channel = 0, .start = 0, .length = 480, .key = 60, .velocity = 80});
//   song.endTick = 480 * 16;
//   WriteMidiFile("song.mid", song);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music_tools {

struct MidiChannelSetup {
  int channel = 0;   // 0..15; 9 is General MIDI percussion
  int program = 0;   // General MIDI program, 0-based
  int volume = 100;  // controller 7
  int pan = 64;      // controller 10, 0 left .. 127 right
  int reverb = 40;   // controller 91
  int chorus = 0;    // controller 93
};

struct MidiNote {
  int channel = 0;
  int64_t start = 0;   // ticks
  int64_t length = 1;  // ticks, at least 1
  int key = 60;
  int velocity = 80;  // 1..127
};

struct MidiSong {
  int ticksPerBeat = 480;
  int microsPerBeat = 500000;
  int beatsPerBar = 4;
  std::vector<MidiChannelSetup> channels{};
  std::vector<MidiNote> notes{};
  // The track's last event: a no-op controller here keeps a renderer going past the last
  // note-off, so releases and reverb ring out into the file.
  int64_t endTick = 0;
};

// The bytes of the file. A key struck again on its channel while it still sounds is released
// first (the earlier note is shortened), and on one tick note-offs come before note-ons.
std::string EncodeMidiFile(const MidiSong& song);
bool WriteMidiFile(const std::string& path, const MidiSong& song);

}  // namespace music_tools
