// Loading audio clips from files or bytes in memory.
//
//   eng::AudioClipPtr fold = eng::LoadAudioClip("assets/audio/fold.wav");
//   eng::AudioClipPtr track = eng::LoadAudioClip("assets/music/track0.ogg", eng::AudioLoad::Stream);
//   if (!fold) ...   // the file is missing or damaged; the error is logged with its name
//
// WAV files hold 16-bit integer PCM or 32-bit float samples, mono or stereo, at any rate.
// Ogg Vorbis files are either decoded whole (short effects) or kept as they are and decoded
// while they play (music). A WAV is always decoded. The clip's name is the path it came from.
// Nothing here touches the mixer; clips are plain data. Where the host fetches content as it is
// wanted (engine/content_source.h), a file not here yet answers nullptr with an information line
// and is on its way: asking again once it has arrived gives the clip.
//
// Limits: only a regular file is read (a FIFO or a device is refused without waiting), of at
// most kMaxAudioFileBytes; a decoded clip holds at most kMaxDecodedSamples samples (about 2.9
// minutes of 48 kHz stereo, 64 MiB): longer sounds are music and stream.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio_clip.h"

struct stb_vorbis;

namespace eng {

inline constexpr size_t kMaxAudioFileBytes = 64u << 20;
inline constexpr size_t kMaxDecodedSamples = 16u << 20;

enum class AudioLoad {
  Decode,  // samples in memory
  Stream,  // Ogg Vorbis kept compressed; WAV files are decoded anyway
};

// Chooses the format by the file's first bytes ("RIFF…WAVE" or "OggS").
AudioClipPtr LoadAudioClip(const std::string& path, AudioLoad mode = AudioLoad::Decode);
AudioClipPtr LoadAudioClipFromMemory(const unsigned char* data, size_t size, std::string name,
                                     AudioLoad mode = AudioLoad::Decode);

// Opens an Ogg Vorbis decoder over `size` bytes that stay in place while it lives. All of the
// decoder's memory comes from `arena`, which the caller keeps until after stb_vorbis_close:
// stb_vorbis's own allocations are not safe on damaged headers (a comment count it cannot fill
// leaves pointers that closing then frees, and a failed setup leaks). nullptr, with stb_vorbis's
// error in `error`, when the stream cannot be opened.
stb_vorbis* OpenVorbisMemory(const unsigned char* data, size_t size, std::unique_ptr<unsigned char[]>& arena,
                             int* error);

}  // namespace eng
