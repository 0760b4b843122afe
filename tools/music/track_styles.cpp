// The eleven shipped tracks: calm, unhurried music for a puzzle, each with its own lead
// instrument, key, tempo and feel. Index 0 is the default: warm piano in C major.
#include "composer.h"

namespace music_tools {

namespace {

// General MIDI programs (0-based) the tracks use.
enum Program {
  // Both enums are unscoped, so their names pass as plain ints; the compiler will therefore also
  // accept a drum key where Part wants a program.
  kPiano = 0, kElectricPiano = 4, kCelesta = 8, kGlockenspiel = 9, kMusicBox = 10, kVibraphone = 11,
  kMarimba = 12, kNylonGuitar = 24, kSteelGuitar = 25, kAcousticBass = 32, kFingerBass = 33, kFretlessBass = 35,
  kViolin = 40, kCello = 42, kPizzicato = 45, kHarp = 46, kStrings = 48, kSlowStrings = 49, kClarinet = 71,
  kFlute = 73, kPanFlute = 75, kWarmPad = 89, kKalimba = 108,
};
// General MIDI percussion keys.
enum Drum { kSideStick = 37, kClosedHat = 42, kRide = 51, kTambourine = 54, kHighConga = 63, kLowConga = 64,
            kCabasa = 69, kMaracas = 70 };

// Takes velocity fourth, though Instrument holds it last: Part(kPiano, 64, 84, 74, 100, 60, 55)
// means keys 64 to 84, velocity 74, volume 100, pan 60, reverb 55 and chorus 0. The arguments are
// all ints, so a swapped pair compiles silently. Every range passed below spans at least 14
// semitones, so each note name has a key inside it.
Instrument Part(int program, int low, int high, int velocity, int volume = 100, int pan = 64, int reverb = 50,
                int chorus = 0) {
  return {.program = program, .low = low, .high = high, .volume = volume, .pan = pan, .reverb = reverb,
          .chorus = chorus, .velocity = velocity};
}

// A track's place in this vector is its identity: the compose command takes it as INDEX and the
// track list turns it into a file name, so entry 3 is track03.ogg. Append new styles, since
// inserting one renames those after it. Names and moods are printed into JSON as they stand, so
// they must hold no double quote or backslash. Initialisers must follow the struct's declaration
// order, and members left out keep its defaults. Each bar count is a whole multiple of its
// progression's length.
std::vector<TrackStyle> MakeStyles() {
  std::vector<TrackStyle> styles;
  // The lead is panned a little left of centre (60), the accompaniment right (70), bass and pad in
  // the middle (64); the other entries keep this layout, with less reverb on the bass than on the
  // lead. Counting scale degrees from 0, the progression runs C G Am F C G F G, so its last chord
  // leads back to the first.
  styles.push_back({.name = "Paper Morning", .mood = "warm, unhurried piano", .seed = 1101, .bpm = 80, .bars = 16,
                    .tonic = 60, .mode = Mode::Major, .progression = {0, 4, 5, 3, 0, 4, 3, 4},
                    .phrasePlan = "ABAC", .density = 0.4,
                    .lead = Part(kPiano, 64, 84, 74, 100, 60, 55),
                    .comp = Part(kPiano, 48, 67, 50, 92, 70, 55),
                    .bass = Part(kAcousticBass, 36, 50, 70, 90, 64, 30),
                    .pad = Part(kWarmPad, 52, 67, 38, 58, 64, 60, 20),
                    .compStyle = Accompaniment::Arpeggio, .bassLine = BassLine::Roots});
  // Pattern strings here and below are 16 characters long. The two congas never share a position:
  // the high one has 6, 12 and 14, the low one 0 and 8.
  styles.push_back({.name = "Marimba Market", .mood = "playful marimba and pizzicato", .seed = 2202, .bpm = 108,
                    .bars = 16, .tonic = 65, .mode = Mode::Major, .progression = {0, 3, 4, 0, 5, 3, 1, 4},
                    .phrasePlan = "ABAC", .density = 0.65,
                    .lead = Part(kMarimba, 65, 89, 86, 105, 54, 40),
                    .comp = Part(kPizzicato, 53, 72, 58, 90, 80, 40),
                    .bass = Part(kFingerBass, 36, 50, 72, 92, 64, 20),
                    .pad = Part(kSlowStrings, 53, 69, 44, 66, 64, 60),
                    .bells = Part(kGlockenspiel, 84, 100, 48, 70, 74, 50),
                    .compStyle = Accompaniment::Block, .bassLine = BassLine::RootFifth,
                    .drums = {{kMaracas, "x.o.x.o.x.o.x.o.", 34}, {kHighConga, "......x.....x.x.", 30},
                              {kLowConga, "x.......x.......", 34}}});
  // The sparsest lead of the set (density 0.2), and the one plan with no third phrase.
  styles.push_back({.name = "Quiet Strings", .mood = "slow, tender strings", .seed = 3303, .bpm = 72, .bars = 16,
                    .tonic = 62, .mode = Mode::Major, .progression = {0, 5, 3, 4, 0, 2, 3, 4},
                    .phrasePlan = "ABAB", .density = 0.2,
                    .lead = Part(kViolin, 69, 88, 72, 92, 58, 70),
                    .comp = Part(kStrings, 50, 69, 52, 82, 70, 70),
                    .bass = Part(kCello, 38, 55, 64, 88, 64, 60),
                    .compStyle = Accompaniment::Block, .bassLine = BassLine::Pedal});
  styles.push_back({.name = "Garden Guitar", .mood = "light fingerpicked guitar", .seed = 4404, .bpm = 92, .bars = 16,
                    .tonic = 67, .mode = Mode::Major, .progression = {0, 3, 0, 4, 5, 3, 0, 4},
                    .phrasePlan = "ABAC", .density = 0.45,
                    .lead = Part(kSteelGuitar, 67, 86, 78, 96, 56, 45),
                    .comp = Part(kNylonGuitar, 47, 67, 60, 96, 74, 45),
                    .bass = Part(kAcousticBass, 36, 50, 66, 88, 64, 25),
                    .compStyle = Accompaniment::Fingerpick, .bassLine = BassLine::Roots,
                    .drums = {{kCabasa, "..x...x...x...x.", 26}}});
  // Three harp parts split the keyboard: bass 34 to 48, accompaniment 46 to 70, lead 70 to 91.
  // They meet only at the edges, and widening a range would make them overlap in one timbre.
  styles.push_back({.name = "Harp by the Window", .mood = "flowing harp over soft strings", .seed = 5505, .bpm = 70,
                    .bars = 16, .tonic = 63, .mode = Mode::Major, .progression = {0, 2, 3, 4, 0, 5, 1, 4},
                    .phrasePlan = "ABAC", .density = 0.3,
                    .lead = Part(kHarp, 70, 91, 80, 100, 60, 60),
                    .comp = Part(kHarp, 46, 70, 56, 90, 70, 60),
                    .bass = Part(kHarp, 34, 48, 66, 88, 64, 50),
                    .pad = Part(kSlowStrings, 51, 67, 50, 78, 64, 70),
                    .bells = Part(kCelesta, 82, 96, 44, 70, 76, 60),
                    .compStyle = Accompaniment::Sweep, .bassLine = BassLine::Pedal});
  // Dorian on A (57) has F sharp where natural minor has F, so degree 3 is a D major chord. The
  // progression closes on degree 6, G, a whole step below the tonic.
  styles.push_back({.name = "Flute Breeze", .mood = "airy flute, a touch of mystery", .seed = 6606, .bpm = 88,
                    .bars = 16, .tonic = 57, .mode = Mode::Dorian, .progression = {0, 3, 0, 6, 0, 3, 2, 6},
                    .phrasePlan = "ABAC", .density = 0.4,
                    .lead = Part(kFlute, 69, 88, 80, 98, 58, 60),
                    .comp = Part(kElectricPiano, 50, 69, 52, 88, 72, 50, 30),
                    .bass = Part(kFretlessBass, 33, 48, 70, 90, 64, 30),
                    .compStyle = Accompaniment::Block, .bassLine = BassLine::RootFifth,
                    .drums = {{kClosedHat, "..o...o...o...o.", 26}, {kSideStick, "....x.......x...", 28}}});
  // The only entry that sets three beats to a bar: 24 bars make 72 beats, or 43.2 s at 100 a
  // minute. Six plan letters over 24 bars keep the four bars a letter that ABAC has over 16.
  styles.push_back({.name = "Music Box Lullaby", .mood = "a gentle waltz for music box", .seed = 7707, .bpm = 100,
                    .beatsPerBar = 3, .bars = 24, .tonic = 72, .mode = Mode::Major,
                    .progression = {0, 3, 4, 0, 5, 1, 4, 4}, .phrasePlan = "ABACAB", .density = 0.3,
                    .lead = Part(kMusicBox, 76, 96, 84, 100, 60, 60),
                    .comp = Part(kCelesta, 60, 76, 52, 80, 70, 60),
                    .bass = Part(kHarp, 43, 57, 62, 84, 64, 50),
                    .pad = Part(kWarmPad, 55, 72, 42, 64, 64, 70, 20),
                    .compStyle = Accompaniment::Waltz, .bassLine = BassLine::Pedal});
  // In B flat (58) the degrees 1, 4, 0 are the chords on C, F and B flat. The progression ends on
  // the home chord but opens on degree 1, so going round still changes chord.
  styles.push_back({.name = "Vibraphone Café", .mood = "mellow, swinging vibraphone", .seed = 8808, .bpm = 100,
                    .bars = 16, .tonic = 58, .mode = Mode::Major, .progression = {1, 4, 0, 5, 1, 4, 0, 0},
                    .sevenths = true, .phrasePlan = "ABAC", .density = 0.5, .swing = 0.8,
                    .lead = Part(kVibraphone, 65, 86, 76, 100, 58, 50, 20),
                    .comp = Part(kElectricPiano, 50, 69, 48, 84, 72, 45, 30),
                    .bass = Part(kAcousticBass, 34, 50, 74, 94, 64, 25),
                    .compStyle = Accompaniment::Block, .bassLine = BassLine::Walking,
                    .drums = {{kRide, "x..ox..ox..ox..o", 30}, {kSideStick, "....x.......x...", 22}}});
  // The maracas' x and o are swapped from Marimba Market's, and the congas again never share a
  // position.
  styles.push_back({.name = "Kalimba Steps", .mood = "bright kalimba, light hand drums", .seed = 9909, .bpm = 104,
                    .bars = 16, .tonic = 64, .mode = Mode::Major, .progression = {0, 5, 3, 4},
                    .pentatonicLead = true, .phrasePlan = "ABAC", .density = 0.6,
                    .lead = Part(kKalimba, 64, 88, 84, 104, 56, 45),
                    .comp = Part(kMarimba, 52, 71, 54, 84, 74, 45),
                    .bass = Part(kAcousticBass, 35, 50, 70, 90, 64, 25),
                    .pad = Part(kWarmPad, 52, 68, 44, 66, 64, 60, 20),
                    .compStyle = Accompaniment::Alberti, .bassLine = BassLine::Roots,
                    .drums = {{kMaracas, "o.x.o.x.o.x.o.x.", 28}, {kLowConga, "x.....x...x.....", 32},
                              {kHighConga, "....x.......x..x", 28}}});
  styles.push_back({.name = "Clarinet Afternoon", .mood = "easy clarinet and piano", .seed = 10110, .bpm = 90,
                    .bars = 16, .tonic = 58, .mode = Mode::Major, .progression = {0, 3, 1, 4, 0, 5, 3, 4},
                    .phrasePlan = "ABAC", .density = 0.45,
                    .lead = Part(kClarinet, 62, 82, 76, 96, 58, 55),
                    .comp = Part(kPiano, 46, 65, 50, 88, 70, 50),
                    .bass = Part(kAcousticBass, 34, 48, 68, 88, 64, 25),
                    .compStyle = Accompaniment::Alberti, .bassLine = BassLine::RootFifth,
                    .drums = {{kTambourine, "....x.......x...", 18}}});
  // The only entry in the minor mode. It shares its tonic, A, with Flute Breeze, but degree 3 is D
  // minor here.
  styles.push_back({.name = "Evening Lanterns", .mood = "dusky pan flute over a warm pad", .seed = 11211, .bpm = 70,
                    .bars = 16, .tonic = 57, .mode = Mode::Minor, .progression = {0, 5, 2, 6, 0, 5, 3, 4},
                    .phrasePlan = "ABAC", .density = 0.3,
                    .lead = Part(kPanFlute, 64, 84, 80, 98, 60, 65),
                    .comp = Part(kElectricPiano, 45, 64, 48, 84, 70, 55, 30),
                    .bass = Part(kFretlessBass, 33, 48, 68, 88, 64, 30),
                    .pad = Part(kWarmPad, 52, 67, 40, 64, 64, 70, 30),
                    .compStyle = Accompaniment::Arpeggio, .bassLine = BassLine::Pedal});
  return styles;
}

}  // namespace

const std::vector<TrackStyle>& TrackStyles() {
  // Built on the first call and kept until the program ends, so references into it, such as the
  // style Compose holds, stay valid.
  static const std::vector<TrackStyle> styles = MakeStyles();
  return styles;
}

}  // namespace music_tools
