// An audio clip: decoded interleaved float samples, or an Ogg Vorbis stream decoded while it
// plays (music). Clips are shared and never change after loading.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;
  int sampleRate = 48000;
  int channels = 2;
  std::vector<float> samples;         // decoded clips: interleaved, frames * channels
  std::vector<unsigned char> vorbis;  // streamed clips: the whole Ogg Vorbis file
  bool streamed() const { return !vorbis.empty(); }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
