// Writes the small Ogg Vorbis file the audio tests decode: 0.2 s of stereo at 44100 Hz, a 441 Hz
// sine at 0.5 on the left and a 882 Hz sine at 0.25 on the right. Built by hand, not by the
// project's build, since only this tool needs the encoder:
//
//   g++ -std=c++20 -O2 tools/audio_fixtures/make_test_ogg.cpp -o /tmp/make_test_ogg
//       $(pkg-config --cflags --libs vorbisenc vorbis ogg)      (one command line)
//   /tmp/make_test_ogg tests/fixtures/audio/tone_44k_stereo.ogg
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool WritePage(std::FILE* out, const ogg_page& page) {
  return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out) ==
             static_cast<size_t>(page.header_len) &&
         std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out) ==
             static_cast<size_t>(page.body_len);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.ogg\n", argv[0]);
    return 2;
  }
  constexpr int kRate = 44100;
  constexpr int kFrames = kRate / 5;
  constexpr double kPi = 3.14159265358979323846;

  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, kRate, 0.4f) != 0) return 1;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) {
    if (!WritePage(out, page)) return 1;
  }

  float** buffer = vorbis_analysis_buffer(&dsp, kFrames);
  for (int i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    buffer[0][i] = static_cast<float>(0.5 * std::sin(2 * kPi * 441 * t));
    buffer[1][i] = static_cast<float>(0.25 * std::sin(2 * kPi * 882 * t));
  }
  vorbis_analysis_wrote(&dsp, kFrames);
  vorbis_analysis_wrote(&dsp, 0);

  bool done = false;
  while (!done && vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
      ogg_stream_packetin(&stream, &packet);
      while (!done && ogg_stream_pageout(&stream, &page) != 0) {
        if (!WritePage(out, page)) return 1;
        done = ogg_page_eos(&page) != 0;
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return std::fclose(out) == 0 ? 0 : 1;
}
