// Reading and writing WAV files for the audio content tools: 16-bit integer or 32-bit float PCM
// in, 16-bit PCM out, any channel count, samples held as interleaved floats.
#pragma once

#include <string>
#include <vector>

namespace music_tools {

struct Sound {
  int sampleRate = 48000;
  int channels = 2;
  std::vector<float> samples;  // interleaved, frames * channels
  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// False with a message in `error` when the file is missing or not a PCM WAV this tool reads
// (format 1 at 16 bits, format 3 at 32 bits, or their WAVE_FORMAT_EXTENSIBLE forms).
bool ReadWav(const std::string& path, Sound& sound, std::string& error);

// Writes 16-bit PCM, clamping to full scale and rounding (no dither: every file goes on to
// Vorbis, whose noise floor sits far above 16-bit rounding).
bool WriteWav(const std::string& path, const Sound& sound);

}  // namespace music_tools
