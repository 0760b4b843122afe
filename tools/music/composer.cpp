#include "composer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "synth_random.h"

namespace music_tools {
namespace {

constexpr int kSixteenth = kTicksPerBeat / 4;
enum Channel { kLead = 0, kComp = 1, kBass = 2, kPad = 3, kBells = 4, kDrums = 9 };

const int* ScaleOf(Mode mode) {
  static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
  static const int dorian[7] = {0, 2, 3, 5, 7, 9, 10};
  static const int mixolydian[7] = {0, 2, 4, 5, 7, 9, 10};
  switch (mode) {
    case Mode::Minor:
      return minor;
    case Mode::Dorian:
      return dorian;
    case Mode::Mixolydian:
      return mixolydian;
    case Mode::Major:
      break;
  }
  return major;
}

int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Notes are named by scale index: 0 the tonic of the style's octave, 7 the tonic above.
class Harmony {
 public:
  explicit Harmony(const TrackStyle& style) : style_(style), scale_(ScaleOf(style.mode)) {}
  int Key(int index) const { return style_.tonic + 12 * FloorDiv(index, 7) + scale_[((index % 7) + 7) % 7]; }
  int Degree(int bar) const {
    return style_.progression[static_cast<size_t>(bar) % style_.progression.size()];
  }
  // True when scale index `index` is a tone of the chord of `bar`.
  bool InChord(int index, int bar) const {
    const int step = (((index - Degree(bar)) % 7) + 7) % 7;
    return step == 0 || step == 2 || step == 4 || (style_.sevenths && step == 6);
  }
  bool InMelodyScale(int index) const {
    const int step = ((index % 7) + 7) % 7;
    return !style_.pentatonicLead || (step != 3 && step != 6);
  }
  // The lowest and highest scale index whose keys lie in [low, high].
  int LowIndex(int low) const {
    int i = -28;
    while (Key(i) < low) ++i;
    return i;
  }
  int HighIndex(int high) const {
    int i = 35;
    while (Key(i) > high) --i;
    return i;
  }
  // Chord keys of `bar` inside [low, high], ascending.
  std::vector<int> ChordKeys(int bar, int low, int high) const {
    std::vector<int> keys;
    for (int i = LowIndex(low); i <= HighIndex(high); ++i) {
      if (InChord(i, bar)) keys.push_back(Key(i));
    }
    return keys;
  }
  int RootKey(int bar, int low) const {
    int i = Degree(bar) - 28;
    while (Key(i) < low) i += 7;
    return Key(i);
  }

 private:
  const TrackStyle& style_;
  const int* scale_;
};

struct Step {
  int at;      // sixteenths from the bar's start
  int length;  // sixteenths
};

// Melody rhythms for one bar, from sparse to busy; the last bar of a phrase takes a long note.
std::vector<std::vector<Step>> BarRhythms(int beatsPerBar, double density, SynthRandom& random,
                                          bool phraseEnd) {
  if (beatsPerBar == 3) {
    if (phraseEnd) return {{{0, 12}}, {{0, 8}, {8, 4}}, {{0, 4}, {4, 8}}};
    if (density < 0.4)
      return {{{0, 8}, {8, 4}}, {{0, 4}, {4, 4}, {8, 4}}, {{0, 6}, {6, 2}, {8, 4}}, {{0, 12}}};
    return {{{0, 4}, {4, 4}, {8, 4}},
            {{0, 6}, {6, 2}, {8, 4}},
            {{0, 4}, {4, 2}, {6, 2}, {8, 4}},
            {{0, 8}, {8, 2}, {10, 2}}};
  }
  if (phraseEnd) {
    if (random.Chance(0.5)) return {{{0, 16}}, {{0, 12}, {12, 4}}};
    return {{{0, 4}, {4, 12}}, {{0, 8}, {8, 8}}};
  }
  if (density < 0.35) {
    return {{{0, 8}, {8, 8}},
            {{0, 12}, {12, 4}},
            {{0, 4}, {4, 4}, {8, 8}},
            {{0, 6}, {6, 2}, {8, 8}},
            {{4, 4}, {8, 8}}};
  }
  if (density < 0.7) {
    return {{{0, 4}, {4, 4}, {8, 4}, {12, 4}}, {{0, 6}, {6, 2}, {8, 4}, {12, 4}},
            {{0, 4}, {4, 2}, {6, 2}, {8, 8}},  {{0, 8}, {8, 4}, {12, 4}},
            {{2, 2}, {4, 4}, {8, 4}, {12, 4}}, {{0, 6}, {6, 2}, {8, 8}}};
  }
  return {{{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}},
          {{0, 4}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
          {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {12, 4}},
          {{0, 4}, {4, 4}, {8, 2}, {10, 2}, {12, 4}}};
}

// One phrase's shape: the rhythm of each of its bars and the step (in scale indices) before each
// note. A letter that comes back reuses its shape.
struct PhraseShape {
  std::vector<std::vector<Step>> bars;
  std::vector<int> moves;
};

PhraseShape MakePhrase(const TrackStyle& style, SynthRandom& random, int barsInPhrase) {
  PhraseShape shape;
  for (int b = 0; b < barsInPhrase; ++b) {
    const auto choices = BarRhythms(style.beatsPerBar, style.density, random, b == barsInPhrase - 1);
    shape.bars.push_back(choices[static_cast<size_t>(random.Range(0, static_cast<int>(choices.size()) - 1))]);
    for (size_t n = 0; n < shape.bars.back().size(); ++n) {
      // Mostly steps, some thirds, now and then a leap; up and down alike.
      static const int moves[] = {1, 1, 1, 1, 2, 2, 0, 3, 4};
      const int move = moves[random.Range(0, 8)];
      shape.moves.push_back(random.Chance(0.5) ? move : -move);
    }
  }
  // A phrase opens by rising more often than falling.
  if (!shape.moves.empty() && shape.moves[0] < 0) shape.moves[0] = -shape.moves[0];
  return shape;
}

class Composition {
 public:
  explicit Composition(const TrackStyle& style)
      : style_(style), harmony_(style), random_(style.seed), barTicks_(style.beatsPerBar * kTicksPerBeat) {}

  MidiSong Compose() {
    MidiSong song;
    song.ticksPerBeat = kTicksPerBeat;
    song.microsPerBeat = MicrosPerBeat(style_);
    song.beatsPerBar = style_.beatsPerBar;
    Setup(song, kLead, style_.lead);
    Setup(song, kComp, style_.comp);
    Setup(song, kBass, style_.bass);
    Setup(song, kPad, style_.pad);
    Setup(song, kBells, style_.bells);
    if (!style_.drums.empty())
      song.channels.push_back({.channel = kDrums, .program = 0, .volume = 90, .pan = 64, .reverb = 30});
    Melody();
    for (int bar = 0; bar < style_.bars; ++bar) {
      Accompany(bar);
      Bass(bar);
      Pad(bar);
      Bells(bar);
      Drums(bar);
    }
    song.notes = std::move(notes_);
    song.endTick = LoopTicks(style_);
    return song;
  }

 private:
  void Setup(MidiSong& song, int channel, const Instrument& part) {
    if (part.program < 0) return;
    song.channels.push_back({.channel = channel,
                             .program = part.program,
                             .volume = part.volume,
                             .pan = part.pan,
                             .reverb = part.reverb,
                             .chorus = part.chorus});
  }

  // Adds a note, nudged a few ticks for a human touch (never before the loop's start, never
  // past its end) and swung if the style swings.
  void Add(int channel, int64_t start, int64_t length, int key, int velocity, bool nudge = true) {
    const int64_t loop = LoopTicks(style_);
    if ((start % kTicksPerBeat) == kTicksPerBeat / 2 && style_.swing > 0) {
      start += static_cast<int64_t>(style_.swing * kTicksPerBeat / 6);
    }
    if (nudge && start > 0) start += random_.Range(-6, 6);
    start = std::clamp<int64_t>(start, 0, loop - 1);
    length = std::clamp<int64_t>(length, 1, loop - start);
    notes_.push_back({.channel = channel,
                      .start = start,
                      .length = length,
                      .key = std::clamp(key, 0, 127),
                      .velocity = std::clamp(velocity + random_.Range(-5, 5), 1, 127)});
  }

  void Melody() {
    const Instrument& lead = style_.lead;
    const int low = harmony_.LowIndex(lead.low), high = harmony_.HighIndex(lead.high);
    std::map<char, PhraseShape> shapes;
    std::map<char, int> openings;
    int index = harmony_.LowIndex((lead.low + lead.high) / 2);
    const int phrases = style_.bars / 4;
    for (int p = 0; p < phrases; ++p) {
      const char letter = style_.phrasePlan[static_cast<size_t>(p) % style_.phrasePlan.size()];
      if (!shapes.count(letter)) {
        shapes[letter] = MakePhrase(style_, random_, 4);
        openings[letter] = index;
      }
      PhraseShape shape = shapes[letter];
      if (p == phrases - 1) LeadIn(shape);
      index = openings[letter];
      size_t n = 0;
      for (int b = 0; b < 4; ++b) {
        const int bar = p * 4 + b;
        const std::vector<Step>& steps = shape.bars[static_cast<size_t>(b)];
        for (size_t s = 0; s < steps.size(); ++s, ++n) {
          index += shape.moves[n];
          // Out of range: turn back the way it came.
          if (index > high) index -= 2 * (index - high);
          if (index < low) index += 2 * (low - index);
          const bool strong = steps[s].at % 4 == 0 || steps[s].length >= 6;
          const bool last = b == 3 && s + 1 == steps.size();
          while (!harmony_.InMelodyScale(index)) index += shape.moves[n] >= 0 ? 1 : -1;
          if (strong || last) index = NearestChordTone(index, bar, low, high, last);
          const int64_t start = static_cast<int64_t>(bar) * barTicks_ + steps[s].at * kSixteenth;
          // Notes sound for most of their value; a phrase's last note is held to its end.
          const int64_t length = steps[s].length * kSixteenth * (last ? 100 : 92) / 100;
          const int accent = steps[s].at == 0 ? 8 : (steps[s].at % 4 == 0 ? 3 : 0);
          Add(kLead, start, length, harmony_.Key(index), lead.velocity + accent);
        }
      }
    }
  }

  // The piece's last bar keeps moving into the first instead of resting on a long note, so the
  // loop goes round as any bar line does.
  void LeadIn(PhraseShape& shape) {
    std::vector<Step> last = style_.beatsPerBar == 3 ? std::vector<Step>{{0, 6}, {6, 2}, {8, 4}}
                                                     : std::vector<Step>{{0, 8}, {8, 4}, {12, 4}};
    size_t first = 0;
    for (size_t b = 0; b + 1 < shape.bars.size(); ++b) first += shape.bars[b].size();
    shape.moves.resize(first);
    for (size_t s = 0; s < last.size(); ++s)
      shape.moves.push_back(s == 0 ? 0 : (random_.Chance(0.5) ? 1 : -1));
    shape.bars.back() = std::move(last);
  }

  int NearestChordTone(int index, int bar, int low, int high, bool phraseEnd) const {
    for (int d = 0; d < 7; ++d) {
      for (int sign : {-1, 1}) {
        const int i = index + sign * d;
        if (i < low || i > high || !harmony_.InChord(i, bar) || !harmony_.InMelodyScale(i)) continue;
        // A phrase comes to rest on the chord's root or third, not on a seventh.
        const int step = (((i - harmony_.Degree(bar)) % 7) + 7) % 7;
        if (phraseEnd && step == 6) continue;
        return i;
      }
    }
    return index;
  }

  // Three or four chord tones of `bar` in the part's register, placed around its middle, so
  // successive chords move as little as they can.
  std::vector<int> Voicing(int bar, const Instrument& part, size_t count) const {
    const std::vector<int> keys = harmony_.ChordKeys(bar, part.low, part.high);
    if (keys.size() <= count) return keys;
    const double centre = (part.low + part.high) / 2.0;
    size_t best = 0;
    double bestDistance = 1e9;
    for (size_t i = 0; i + count <= keys.size(); ++i) {
      double mean = 0;
      for (size_t k = 0; k < count; ++k) mean += keys[i + k];
      const double distance = std::fabs(mean / static_cast<double>(count) - centre);
      if (distance < bestDistance) bestDistance = distance, best = i;
    }
    return {keys.begin() + static_cast<std::ptrdiff_t>(best),
            keys.begin() + static_cast<std::ptrdiff_t>(best + count)};
  }

  void Accompany(int bar) {
    const Instrument& comp = style_.comp;
    if (comp.program < 0) return;
    const int64_t at = static_cast<int64_t>(bar) * barTicks_;
    const int beats = style_.beatsPerBar;
    const int v = comp.velocity;
    const std::vector<int> chord = Voicing(bar, comp, style_.sevenths ? 4 : 3);
    if (chord.empty()) return;
    const auto tone = [&](size_t i) {
      return chord[i % chord.size()] + 12 * static_cast<int>(i / chord.size());
    };
    const int64_t eighth = kTicksPerBeat / 2;
    switch (style_.compStyle) {
      case Accompaniment::Arpeggio: {
        // Up and back down the chord in eighths, each note left to ring for a beat.
        static const size_t order[] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int e = 0; e < beats * 2; ++e) {
          Add(kComp, at + e * eighth, kTicksPerBeat * 3 / 2, tone(order[e % 8]), v - (e % 2) * 8);
        }
        break;
      }
      case Accompaniment::Block:
        for (int b = 0; b < beats; b += 2) {
          for (size_t i = 0; i < chord.size(); ++i)
            Add(kComp, at + b * kTicksPerBeat, 2 * kTicksPerBeat - 30, chord[i], v - (b ? 6 : 0), i == 0);
        }
        // A soft off-beat push before the second half, as a player's left hand would.
        for (size_t i = 0; i < chord.size(); ++i)
          Add(kComp, at + 3 * eighth, eighth, chord[i], v - 16, i == 0);
        break;
      case Accompaniment::Alberti: {
        static const size_t order[] = {0, 2, 1, 2};
        for (int e = 0; e < beats * 2; ++e)
          Add(kComp, at + e * eighth, eighth + 60, tone(order[e % 4]), v - (e % 2) * 10);
        break;
      }
      case Accompaniment::Fingerpick: {
        // The thumb on the beats, the fingers between them on the upper chord tones.
        for (int b = 0; b < beats; ++b) {
          Add(kComp, at + b * kTicksPerBeat, 2 * kTicksPerBeat, chord[b % 2 ? chord.size() / 2 : 0], v);
          Add(kComp, at + b * kTicksPerBeat + eighth, kTicksPerBeat + eighth,
              tone(chord.size() - 1 + (b % 2)), v - 12);
        }
        break;
      }
      case Accompaniment::Waltz:
        for (int b = 1; b < beats; ++b) {
          for (size_t i = 0; i < chord.size(); ++i)
            Add(kComp, at + b * kTicksPerBeat, kTicksPerBeat - 40, chord[i], v - 8 * (b - 1), i == 0);
        }
        break;
      case Accompaniment::Sweep: {
        // A harp's sweep: the chord climbs in sixteenths over two octaves, then rings.
        const int count = beats * 2;
        for (int s = 0; s < count; ++s) {
          Add(kComp, at + s * kSixteenth * 2, barTicks_ - s * kSixteenth * 2, tone(static_cast<size_t>(s)),
              v - s * 2);
        }
        break;
      }
    }
  }

  void Bass(int bar) {
    const Instrument& bass = style_.bass;
    if (bass.program < 0) return;
    const int64_t at = static_cast<int64_t>(bar) * barTicks_;
    const int root = harmony_.RootKey(bar, bass.low);
    const int fifth = root + 7 <= bass.high ? root + 7 : root - 5;
    const int v = bass.velocity;
    switch (style_.bassLine) {
      case BassLine::Roots:
        Add(kBass, at, barTicks_ / 2 - 20, root, v, false);
        Add(kBass, at + barTicks_ / 2, barTicks_ / 2 - 20, random_.Chance(0.3) ? fifth : root, v - 8);
        break;
      case BassLine::RootFifth:
        Add(kBass, at, kTicksPerBeat * 3 / 2, root, v, false);
        Add(kBass, at + kTicksPerBeat * 3 / 2, kTicksPerBeat / 2, root, v - 14);
        Add(kBass, at + 2 * kTicksPerBeat, kTicksPerBeat, fifth, v - 6);
        Add(kBass, at + 3 * kTicksPerBeat, kTicksPerBeat - 20,
            random_.Chance(0.5) ? root + 12 <= bass.high ? root + 12 : root : fifth, v - 10);
        break;
      case BassLine::Walking: {
        // Root, two chord or scale tones, then a half step into the next bar's root.
        const int next = harmony_.RootKey(bar + 1, bass.low);
        const std::vector<int> tones = harmony_.ChordKeys(bar, root, root + 12);
        const int second = tones.size() > 1 ? tones[1] : root;
        const int third = tones.size() > 2 ? tones[2] : fifth;
        const int approach = next + (random_.Chance(0.5) ? 1 : -1);
        const int walk[4] = {root, second, third, approach};
        for (int b = 0; b < 4; ++b)
          Add(kBass, at + b * kTicksPerBeat, kTicksPerBeat - 30, walk[b], v - (b ? 8 : 0), b != 0);
        break;
      }
      case BassLine::Pedal:
        Add(kBass, at, barTicks_ - 40, root, v, false);
        break;
    }
  }

  void Pad(int bar) {
    if (style_.pad.program < 0) return;
    const std::vector<int> chord = Voicing(bar, style_.pad, 3);
    for (size_t i = 0; i < chord.size(); ++i) {
      Add(kPad, static_cast<int64_t>(bar) * barTicks_, barTicks_, chord[i], style_.pad.velocity, false);
    }
  }

  // Now and then a high chord tone, answering the melody at the end of a bar.
  void Bells(int bar) {
    const Instrument& bells = style_.bells;
    if (bells.program < 0 || bar % 2 == 0) return;
    const std::vector<int> keys = harmony_.ChordKeys(bar, bells.low, bells.high);
    if (keys.empty()) return;
    const int64_t at = static_cast<int64_t>(bar) * barTicks_ + (style_.beatsPerBar - 1) * kTicksPerBeat;
    const int key = keys[static_cast<size_t>(random_.Range(0, static_cast<int>(keys.size()) - 1))];
    Add(kBells, at, kTicksPerBeat, key, bells.velocity);
    if (random_.Chance(0.5)) {
      const int second = keys[static_cast<size_t>(random_.Range(0, static_cast<int>(keys.size()) - 1))];
      Add(kBells, at + kTicksPerBeat / 2, kTicksPerBeat / 2, second, bells.velocity - 10);
    }
  }

  void Drums(int bar) {
    const int64_t at = static_cast<int64_t>(bar) * barTicks_;
    for (const DrumVoice& drum : style_.drums) {
      const std::string pattern = drum.pattern;
      for (size_t s = 0; s < pattern.size() && static_cast<int>(s) < style_.beatsPerBar * 4; ++s) {
        if (pattern[s] == '.') continue;
        const int velocity = pattern[s] == 'x' ? drum.velocity : drum.velocity * 2 / 3;
        Add(kDrums, at + static_cast<int64_t>(s) * kSixteenth, kSixteenth, drum.key, velocity, s != 0);
      }
    }
  }

  const TrackStyle& style_;
  Harmony harmony_;
  SynthRandom random_;
  int64_t barTicks_;
  std::vector<MidiNote> notes_;
};

}  // namespace

int64_t LoopTicks(const TrackStyle& style) {
  return static_cast<int64_t>(style.bars) * style.beatsPerBar * kTicksPerBeat;
}

int MicrosPerBeat(const TrackStyle& style) {
  return static_cast<int>(std::lround(60e6 / style.bpm));
}

int64_t LoopFrames(const TrackStyle& style, int sampleRate) {
  const double seconds = static_cast<double>(style.bars) * style.beatsPerBar * MicrosPerBeat(style) / 1e6;
  return static_cast<int64_t>(std::llround(seconds * sampleRate));
}

MidiSong ComposeTrack(const TrackStyle& style) {
  return Composition(style).Compose();
}

}  // namespace music_tools
