#include "engine/audio_loader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/content_file.h"
#include "engine/content_source.h"
#include "engine/log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace eng {
namespace {

AudioClipPtr Fail(const std::string& name, std::string_view reason) {
  LogError("audio: cannot load " + QuoteForLog(name) + ": " + std::string(reason));
  return nullptr;
}

uint16_t Le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The rates and channel counts a clip may have: a header outside them is damaged or hostile (a
// rate of 2^31 Hz makes the mixer resample for seconds per frame).
constexpr uint32_t kLowestSampleRate = 8000;
constexpr uint32_t kHighestSampleRate = 192000;
constexpr int kMostChannels = 2;

std::string RateProblem(const char* kind, uint64_t rate) {
  if (rate >= kLowestSampleRate && rate <= kHighestSampleRate) return {};
  return std::string("the ") + kind + " sample rate " + std::to_string(rate) + " Hz is outside " +
         std::to_string(kLowestSampleRate) + "-" + std::to_string(kHighestSampleRate) + " Hz";
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

AudioClipPtr DecodeWav(const unsigned char* data, size_t size, const std::string& name) {
  if (size < 12) return Fail(name, "the WAV header is cut short");
  uint16_t format = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  bool haveFormat = false;
  const unsigned char* samples = nullptr;
  size_t sampleBytes = 0;

  size_t pos = 12;
  while (pos + 8 <= size) {
    const unsigned char* chunk = data + pos;
    const size_t chunkSize = Le32(chunk + 4);
    const size_t body = pos + 8;
    if (chunkSize > size - body) return Fail(name, "a WAV chunk runs past the end of the file");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16) return Fail(name, "the WAV format chunk is too short");
      format = Le16(data + body);
      channels = Le16(data + body + 2);
      rate = Le32(data + body + 4);
      bits = Le16(data + body + 14);
      // An extensible header names the real format in the first two bytes of its sub-format.
      if (format == kFormatExtensible) {
        if (chunkSize < 26) return Fail(name, "the WAV extensible format chunk is too short");
        format = Le16(data + body + 24);
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      samples = data + body;
      sampleBytes = chunkSize;
    }
    pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to an even size
  }
  if (!haveFormat) return Fail(name, "the WAV file has no format chunk");
  if (!samples) return Fail(name, "the WAV file has no data chunk");
  if (channels < 1 || channels > kMostChannels)
    return Fail(name, "only mono and stereo WAV files are supported");
  if (const std::string problem = RateProblem("WAV", rate); !problem.empty()) return Fail(name, problem);
  const bool pcm16 = format == kFormatPcm && bits == 16;
  const bool float32 = format == kFormatFloat && bits == 32;
  if (!pcm16 && !float32) return Fail(name, "only 16-bit PCM and 32-bit float WAV files are supported");

  const size_t bytesPerSample = bits / 8;
  const size_t count = sampleBytes / bytesPerSample;
  if (count > kMaxDecodedSamples)
    return Fail(name, "the WAV file holds more than " + std::to_string(kMaxDecodedSamples) + " samples");
  if (count % channels != 0 || sampleBytes % bytesPerSample != 0)
    return Fail(name, "the WAV data ends mid-frame");
  if (count == 0) return Fail(name, "the WAV file holds no samples");

  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = static_cast<int>(rate);
  clip->channels = channels;
  clip->samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* p = samples + i * bytesPerSample;
    if (pcm16) {
      clip->samples[i] = static_cast<float>(static_cast<int16_t>(Le16(p))) / 32768.0f;
    } else {
      const uint32_t raw = Le32(p);
      float value = 0;
      std::memcpy(&value, &raw, sizeof value);
      clip->samples[i] = value;
    }
  }
  return clip;
}

struct VorbisCloser {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

// The Vorbis comment header (packet type 3, "vorbis", the vendor string, then a count of
// comments, each a length and its bytes) holds every length it announces.
bool CommentsFit(const std::vector<unsigned char>& packet) {
  if (packet.size() < 7 || packet[0] != 3 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0) return false;
  size_t pos = 7;
  const auto take = [&](uint64_t bytes) {
    if (bytes > packet.size() - pos) return false;
    pos += static_cast<size_t>(bytes);
    return true;
  };
  if (!take(4) || !take(Le32(packet.data() + pos - 4)) || !take(4)) return false;
  const uint64_t comments = Le32(packet.data() + pos - 4);
  if (comments > (packet.size() - pos) / 4) return false;
  for (uint64_t i = 0; i < comments; ++i) {
    if (!take(4) || !take(Le32(packet.data() + pos - 4))) return false;
  }
  return true;
}

// stb_vorbis trusts the comment header's lengths: one that runs past the end of the packet, or a
// count of comments it cannot hold, makes it write before its vendor string or, when it gives
// up, walk a list it never allocated. The header is the stream's second packet; it is gathered
// here from the Ogg pages and must be whole, end where its pages say, and hold what it
// announces. A stream without one cannot be decoded anyway (the setup header follows it).
bool CommentHeaderIntact(const unsigned char* data, size_t size) {
  std::vector<unsigned char> packet;
  int packetIndex = 0;
  size_t page = 0;
  while (size - page >= 27 && std::memcmp(data + page, "OggS", 4) == 0) {
    // A packet goes on only on a page flagged as continuing it.
    if (packetIndex == 1 && !packet.empty() && !(data[page + 5] & 1)) return false;
    const size_t segments = data[page + 26];
    if (segments > size - page - 27) return false;
    size_t body = page + 27 + segments;
    for (size_t s = 0; s < segments; ++s) {
      const size_t length = data[page + 27 + s];
      if (length > size - body) return false;
      if (packetIndex == 1) packet.insert(packet.end(), data + body, data + body + length);
      body += length;
      if (length < 255) {
        if (packetIndex == 1) return CommentsFit(packet);
        ++packetIndex;
      }
    }
    page = body;
  }
  return false;
}

// The identification header (the first packet, alone on the first page) is read before any
// decoding: a stream whose rate or channel count is out of bounds is refused by it.
std::string VorbisHeaderProblem(const unsigned char* data, size_t size) {
  if (size < 28 || std::memcmp(data, "OggS", 4) != 0) return "no Ogg page at the start";
  const size_t segments = data[26];
  const size_t packet = 27 + segments;
  if (segments == 0 || size < packet + 16) return "the Vorbis identification header is cut short";
  const unsigned char* id = data + packet;
  if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0)
    return "the stream does not start with a Vorbis identification header";
  const int channels = id[11];
  if (channels < 1 || channels > kMostChannels) {
    return "the Ogg Vorbis stream has " + std::to_string(channels) +
           " channels; mono and stereo are supported";
  }
  return RateProblem("Ogg Vorbis", Le32(id + 12));
}

}  // namespace

stb_vorbis* OpenVorbisMemory(const unsigned char* data, size_t size, std::unique_ptr<unsigned char[]>& arena,
                             int* error) {
  // Real streams need some hundreds of KiB; a header that asks for more than the largest arena
  // is damaged.
  constexpr int kFirstArenaBytes = 256 * 1024;
  constexpr int kLargestArenaBytes = 16 * 1024 * 1024;
  *error = 0;
  if (size > static_cast<size_t>(INT32_MAX)) return nullptr;
  if (!VorbisHeaderProblem(data, size).empty()) {
    *error = VORBIS_invalid_first_page;
    return nullptr;
  }
  if (!CommentHeaderIntact(data, size)) {
    *error = VORBIS_invalid_setup;
    return nullptr;
  }
  for (int bytes = kFirstArenaBytes; bytes <= kLargestArenaBytes; bytes *= 4) {
    arena = std::make_unique<unsigned char[]>(static_cast<size_t>(bytes));
    const stb_vorbis_alloc alloc{reinterpret_cast<char*>(arena.get()), bytes};
    stb_vorbis* decoder = stb_vorbis_open_memory(data, static_cast<int>(size), error, &alloc);
    if (decoder) return decoder;
    if (*error != VORBIS_outofmem) break;
  }
  arena.reset();
  return nullptr;
}

namespace {

AudioClipPtr LoadVorbis(const unsigned char* data, size_t size, const std::string& name, AudioLoad mode) {
  if (size > static_cast<size_t>(INT32_MAX)) return Fail(name, "the Ogg Vorbis file is too large");
  if (const std::string problem = VorbisHeaderProblem(data, size); !problem.empty())
    return Fail(name, problem);
  int error = 0;
  std::unique_ptr<unsigned char[]> arena;  // outlives the decoder: declared first
  std::unique_ptr<stb_vorbis, VorbisCloser> decoder(OpenVorbisMemory(data, size, arena, &error));
  if (!decoder)
    return Fail(name, "not a readable Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) + ")");
  const stb_vorbis_info info = stb_vorbis_get_info(decoder.get());
  if (info.channels < 1 || info.sample_rate == 0) return Fail(name, "the Ogg Vorbis stream has no audio");

  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = static_cast<int>(info.sample_rate);
  clip->channels = info.channels;
  if (mode == AudioLoad::Stream) {
    clip->vorbis.assign(data, data + size);
    return clip;
  }
  constexpr int kBlockFrames = 4096;
  std::vector<float> block(static_cast<size_t>(kBlockFrames) * static_cast<size_t>(info.channels));
  for (;;) {
    const int frames = stb_vorbis_get_samples_float_interleaved(decoder.get(), info.channels, block.data(),
                                                                static_cast<int>(block.size()));
    if (frames <= 0) break;
    if (clip->samples.size() + static_cast<size_t>(frames) * static_cast<size_t>(info.channels) >
        kMaxDecodedSamples) {
      return Fail(name, "decodes to more than " + std::to_string(kMaxDecodedSamples) +
                            " samples; a clip this long must be streamed");
    }
    clip->samples.insert(clip->samples.end(), block.begin(),
                         block.begin() + static_cast<std::ptrdiff_t>(frames) * info.channels);
  }
  if (clip->samples.empty()) return Fail(name, "the Ogg Vorbis stream decodes to no samples");
  return clip;
}

}  // namespace

AudioClipPtr LoadAudioClipFromMemory(const unsigned char* data, size_t size, std::string name,
                                     AudioLoad mode) {
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) {
    return DecodeWav(data, size, name);
  }
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return LoadVorbis(data, size, name, mode);
  return Fail(name, "neither a WAV nor an Ogg Vorbis file");
}

AudioClipPtr LoadAudioClip(const std::string& path, AudioLoad mode) {
  if (ContentSource* source = CurrentContentSource(); source && !source->Request(path)) {
    LogInfo("audio " + QuoteForLog(path) + " is on its way: not playable yet");
    return nullptr;
  }
  std::vector<unsigned char> bytes;
  const std::string why = ReadWholeFile(path, kMaxAudioFileBytes, bytes);
  if (!why.empty()) return Fail(path, why);
  return LoadAudioClipFromMemory(bytes.data(), bytes.size(), path, mode);
}

}  // namespace eng
