/*
 * Converts between RIFF WAVE bytes and interleaved float samples. Reading loads the whole file
 * into memory, walks its chunks to find the format and the sample data, and only then fills the
 * caller's Sound. Writing builds the complete header and samples in one string before opening the
 * output. Both directions assemble multi-byte fields byte by byte, so the little-endian layout
 * does not depend on the host.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/content_file.h"
#include "engine/log.h"

namespace music_tools {
namespace {

uint32_t U32(const unsigned char* p) {
  // Each byte is widened before its shift; a plain int would overflow at p[3] << 24 once that byte
  // reaches 0x80.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

bool ReadWav(const std::string& path, Sound& sound, std::string& error) {
  // A regular file of bounded size, opened without blocking (a FIFO in its place is refused).
  constexpr size_t kMostWavBytes = 512u << 20;
  std::vector<unsigned char> bytes;
  if (const std::string why = eng::ReadWholeFile(path, kMostWavBytes, bytes); !why.empty()) {
    error = eng::QuoteForLog(path, 400) + ": cannot open (" + why + ")";
    return false;
  }
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = eng::QuoteForLog(path, 400) + ": not a RIFF WAVE file";
    return false;
  }
  int format = 0, channels = 0, bits = 0, rate = 0;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = U32(&bytes[at + 4]);
    const size_t body = at + 8;
    // Any other chunk that overruns the file ends the walk, keeping what was found so far.
    if (size > bytes.size() - body) {
      // A writer that streams may leave the data size unset (0xffffffff): take what is there.
      if (std::memcmp(&bytes[at], "data", 4) != 0) break;
    }
    const size_t available = std::min<size_t>(size, bytes.size() - body);
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && available >= 16) {
      format = U16(&bytes[body]);
      channels = U16(&bytes[body + 2]);
      rate = static_cast<int>(U32(&bytes[body + 4]));
      bits = U16(&bytes[body + 14]);
      // In the extensible form the real format code is the first two bytes of the SubFormat GUID,
      // 24 bytes into the chunk.
      if (format == 0xfffe && available >= 26) format = U16(&bytes[body + 24]);
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      data = &bytes[body];
      dataSize = available;
    }
    // Chunks are padded to even length: a 5-byte body starting at 20 puts the next header at 26.
    at = body + available + (available & 1);
  }
  // Checked after the walk, so fmt and data may come in either order. A rate above INT_MAX turns
  // negative in the cast and is refused here too.
  if (!data || channels < 1 || rate < 1 || !((format == 1 && bits == 16) || (format == 3 && bits == 32))) {
    error = eng::QuoteForLog(path, 400) + ": unsupported WAV (format " + std::to_string(format) + ", " +
            std::to_string(bits) + " bits)";
    return false;
  }
  sound.sampleRate = rate;
  sound.channels = channels;
  const size_t width = static_cast<size_t>(bits / 8);
  // Drops an incomplete last frame: 10 bytes of 16-bit stereo give 5 samples, cut to 4.
  const size_t count = dataSize / width / static_cast<size_t>(channels) * static_cast<size_t>(channels);
  sound.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* p = data + i * width;
    if (format == 1) {
      sound.samples[i] = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
    } else {
      const uint32_t raw = U32(p);
      float value;
      // Copies the bit pattern, as a numeric cast would convert the integer's value. Float input
      // is not clamped here.
      std::memcpy(&value, &raw, sizeof value);
      sound.samples[i] = value;
    }
  }
  return true;
}

bool WriteWav(const std::string& path, const Sound& sound) {
  const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts everything after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header.
  // With 400 data bytes it is 436.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(sound.channels));
  Put32(out, static_cast<uint32_t>(sound.sampleRate));
  Put32(out, static_cast<uint32_t>(sound.sampleRate * sound.channels * 2));
  Put16(out, static_cast<uint16_t>(sound.channels * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (float s : sound.samples) {
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

}  // namespace music_tools
