// A 48 kHz mono 16-bit WAV file written by a test, sample i being sample(i): what the mixer
// then hands out tells which file plays and how far into it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

inline void WriteMonoWav(const std::filesystem::path& path, int frames,
                         const std::function<int16_t(int)>& sample) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + 2 * static_cast<uint32_t>(frames));
  out.write("WAVEfmt ", 8);
  u32(16);     // format chunk size
  u16(1);      // PCM
  u16(1);      // mono
  u32(48000);  // frames a second
  u32(96000);  // bytes a second
  u16(2);      // bytes a frame
  u16(16);     // bits a sample
  out.write("data", 4);
  u32(2 * static_cast<uint32_t>(frames));
  for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(sample(i)));
}
