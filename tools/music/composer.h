// The composer: a looping piece from a style and a seed. Harmony is a chord a bar from the
// style's progression in its key and mode; over it a melody in four-bar phrases (a phrase plan
// such as "ABAC", repeated letters coming back re-fitted to their chords), an accompaniment
// pattern, a bass line, an optional pad and bell line, and a percussion pattern. Every note
// ends by the loop's last tick, so the piece goes round without a note cut at the seam.
//
//   const TrackStyle& style = TrackStyles()[0];
//   MidiSong song = ComposeTrack(style);          // style.seed picks the melody and the small
//   WriteMidiFile("track00.mid", song);           // variations of timing and touch
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "midi_file.h"

namespace music_tools {

enum class Mode { Major, Minor, Dorian, Mixolydian };
enum class Accompaniment { Arpeggio, Block, Alberti, Fingerpick, Waltz, Sweep };
enum class BassLine { Roots, RootFifth, Walking, Pedal };

struct Instrument {
  int program = -1;  // General MIDI program (0-based); -1: the part is silent
  int low = 48;      // lowest key of the part's register
  int high = 72;     // highest key
  int volume = 100;  // channel volume
  int pan = 64;
  int reverb = 50;
  int chorus = 0;
  int velocity = 80;  // typical touch
};

struct DrumVoice {
  int key;              // General MIDI percussion key
  const char* pattern;  // one character a sixteenth of a bar: 'x' strike, 'o' softer, '.' rest
  int velocity;
};

struct TrackStyle {
  std::string name{};  // the display name
  std::string mood{};  // a word for the README
  uint64_t seed = 1;
  double bpm = 90;
  int beatsPerBar = 4;
  int bars = 16;
  int tonic = 60;  // MIDI key of the tonic
  Mode mode = Mode::Major;
  std::vector<int> progression{};  // scale degrees (0 = the tonic), one a bar, cycled
  bool sevenths = false;
  bool pentatonicLead = false;  // the melody leaves out the scale's fourth and seventh
  std::string phrasePlan = "ABAC";
  double density = 0.5;  // 0 sparse .. 1 busy melody rhythms
  double swing = 0.0;    // 0 straight .. 1 full triplet swing of the off-beat eighths
  Instrument lead{}, comp{}, bass{}, pad{}, bells{};
  Accompaniment compStyle = Accompaniment::Arpeggio;
  BassLine bassLine = BassLine::Roots;
  std::vector<DrumVoice> drums{};
};

// The eleven shipped tracks, index 0 the default.
const std::vector<TrackStyle>& TrackStyles();

constexpr int kTicksPerBeat = 480;

MidiSong ComposeTrack(const TrackStyle& style);

// The loop's length in ticks and in frames at `sampleRate` (the tempo as written in the file,
// whole microseconds a beat).
int64_t LoopTicks(const TrackStyle& style);
int64_t LoopFrames(const TrackStyle& style, int sampleRate);
int MicrosPerBeat(const TrackStyle& style);

}  // namespace music_tools
