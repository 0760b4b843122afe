// creasely-music: the audio content tool. It composes the music as MIDI, folds rendered tracks
// into seamless loops and synthesises the sound effects; tools/music/build_music.sh and
// build_sounds.sh drive it together with fluidsynth and oggenc.
//
//   creasely-music compose INDEX OUT.mid      write track INDEX; prints its loop length in frames
//   creasely-music loop IN.wav FRAMES OUT.wav fold the tail onto the head, cut, level; prints levels
//   creasely-music effects OUTDIR             write fold.wav, unfold.wav, success.wav
//   creasely-music tracks                     print the track list as JSON (tracks.json)
//   creasely-music measure FILE.wav           print a loop's levels
//
// Exit status: 0 on success, 1 when a file cannot be read or written, 2 for a usage error.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "composer.h"
#include "loop_seam.h"
#include "midi_file.h"
#include "sound_effects.h"
#include "wav_file.h"

namespace {

using namespace music_tools;

constexpr int kSampleRate = 48000;
// Music is levelled to this loudness and kept under this peak; Vorbis adds a little to peaks.
constexpr double kMusicRmsDb = -20.0;
constexpr double kMusicPeak = 0.85;
// Past the loop's end the render goes on this long, for releases and reverb to die away.
constexpr double kTailSeconds = 5.0;

constexpr const char* kUsage =
    "usage: creasely-music compose INDEX OUT.mid\n"
    "       creasely-music loop IN.wav FRAMES OUT.wav\n"
    "       creasely-music effects OUTDIR\n"
    "       creasely-music tracks\n"
    "       creasely-music measure FILE.wav\n"
    "The audio content tool: composes the game's music as MIDI, folds rendered tracks into\n"
    "seamless loops and synthesises the sound effects (tools/music/build_music.sh and\n"
    "build_sounds.sh run it with fluidsynth and oggenc).\n"
    "  compose   write track INDEX as MIDI; prints its loop length in frames\n"
    "  loop      fold the tail of IN.wav onto its head at FRAMES, cut and level; prints levels\n"
    "  effects   write fold.wav, unfold.wav and success.wav into OUTDIR\n"
    "  tracks    print the track list as JSON (content/music/tracks.json)\n"
    "  measure   print a loop's levels\n"
    "Exit status: 0 on success, 1 when a file cannot be read or written, 2 for a usage error.\n";

int Usage() {
  std::fprintf(stderr, "%s", kUsage);
  return 2;
}

void PrintLevels(const Sound& loop) {
  const LoopLevels l = MeasureLoop(loop, static_cast<size_t>(loop.sampleRate / 20));
  std::printf(
      "seconds=%.3f rms_db=%.1f peak=%.3f seam_step_db=%.2f inner_step_db=%.2f seam_jump=%.4f "
      "typical_jump=%.4f\n",
      static_cast<double>(loop.Frames()) / loop.sampleRate, l.rmsDb, l.peak, l.seamStepDb, l.innerStepDb,
      l.seamJump, l.typicalJump);
}

int Compose(const std::string& indexText, const std::string& out) {
  const auto& styles = TrackStyles();
  const long index = std::strtol(indexText.c_str(), nullptr, 10);
  if (index < 0 || index >= static_cast<long>(styles.size())) return Usage();
  const TrackStyle& style = styles[static_cast<size_t>(index)];
  MidiSong song = ComposeTrack(style);
  song.endTick += static_cast<int64_t>(kTailSeconds * 1e6 / song.microsPerBeat * song.ticksPerBeat);
  if (!WriteMidiFile(out, song)) {
    std::fprintf(stderr, "%s: cannot write\n", out.c_str());
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(LoopFrames(style, kSampleRate)));
  return 0;
}

int Loop(const std::string& in, const std::string& framesText, const std::string& out) {
  Sound render;
  std::string error;
  if (!ReadWav(in, render, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const long long frames = std::strtoll(framesText.c_str(), nullptr, 10);
  if (frames <= 0 || render.sampleRate != kSampleRate) {
    std::fprintf(stderr, "%s: expected a %d Hz render and a positive loop length\n", in.c_str(), kSampleRate);
    return 1;
  }
  Sound loop = FoldLoop(render, static_cast<size_t>(frames));
  Normalise(loop, kMusicRmsDb, kMusicPeak);
  if (!WriteWav(out, loop)) {
    std::fprintf(stderr, "%s: cannot write\n", out.c_str());
    return 1;
  }
  PrintLevels(loop);
  return 0;
}

int Effects(const std::string& dir) {
  const std::pair<const char*, Sound> effects[] = {
      {"fold.wav", SynthFold(0xf01d)}, {"unfold.wav", SynthUnfold(0x0f01d)}, {"success.wav", SynthSuccess()}};
  for (const auto& [name, sound] : effects) {
    if (!WriteWav(dir + "/" + name, sound)) {
      std::fprintf(stderr, "%s/%s: cannot write\n", dir.c_str(), name);
      return 1;
    }
  }
  return 0;
}

// The JSON the game reads: [{"file": "track00.ogg", "name": "..."}, ...], with the mood and
// lead instrument for the credits.
int Tracks() {
  const auto& styles = TrackStyles();
  std::printf("[\n");
  for (size_t i = 0; i < styles.size(); ++i) {
    const TrackStyle& s = styles[i];
    std::printf("  {\"file\": \"track%02zu.ogg\", \"name\": \"%s\", \"mood\": \"%s\", \"seconds\": %.1f}%s\n",
                i, s.name.c_str(), s.mood.c_str(),
                static_cast<double>(LoopFrames(s, kSampleRate)) / kSampleRate,
                i + 1 < styles.size() ? "," : "");
  }
  std::printf("]\n");
  return 0;
}

int Measure(const std::string& path) {
  Sound sound;
  std::string error;
  if (!ReadWav(path, sound, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  PrintLevels(sound);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::printf("%s", kUsage);
    return 0;
  }
  if (command == "compose" && argc == 4) return Compose(argv[2], argv[3]);
  if (command == "loop" && argc == 5) return Loop(argv[2], argv[3], argv[4]);
  if (command == "effects" && argc == 3) return Effects(argv[2]);
  if (command == "tracks" && argc == 2) return Tracks();
  if (command == "measure" && argc == 3) return Measure(argv[2]);
  return Usage();
}
