// Outside input that once hung, slowed, crashed or fooled the game or its tools, each with what
// the game now says about it. One row per input: what it is, how it reaches the code, the line
// (or refusal) expected.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/lib/rgba_image.h"
#include "engine/audio_loader.h"
#include "engine/log.h"
#include "engine/texture_file.h"
#include "level/level_file.h"
#include "services/json_lines_file.h"
#include "services/services_config.h"
#include "settings/music_manager.h"

namespace fs = std::filesystem;

namespace {

// One folder per process: CTest runs the rows side by side.
const fs::path kScratch =
    fs::temp_directory_path() / ("creasely_hostile_input_" + std::to_string(::getpid()));

// A file that cannot be opened reads as an empty string, with no error raised here.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes the parent folders first, since ofstream does not, and replaces what the file held. The
// temporary stream closes at the end of its statement, so the bytes are written out before the
// caller goes on.
void WriteAll(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The CRC-32 that PNG chunks carry, worked bit by bit from the low end: all ones to start,
// inverted at the end. Empty input gives 0.
uint32_t Crc(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, as PNG stores its numbers: 16384 (0x4000) becomes 00 00 40 00. The
// braced list builds a string of exactly four characters, so zero bytes are kept.
std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// The length counts the body alone, while the CRC covers type and body. An empty body is still a
// well-formed chunk of 12 bytes, which lets the rows below be refused for their content and not
// for a bad checksum.
std::string Chunk(const std::string& type, const std::string& body) {
  return Be32(static_cast<uint32_t>(body.size())) + type + body + Be32(Crc(type + body));
}

const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

// A real 4 x 4 picture as the encoder writes it.
std::string SmallPng() {
  // 64 bytes for 16 RGBA pixels; the 16 passed to the encoder below is the length of one row, 4
  // pixels of 4 bytes.
  const std::vector<unsigned char> rgba(4 * 4 * 4, 200);
  const fs::path file = kScratch / "small.png";
  fs::create_directories(kScratch);
  stbi_write_png(file.c_str(), 4, 4, 4, rgba.data(), 16);
  return ReadAll(file);
}

std::string Ihdr(uint32_t width, uint32_t height) {
  // Width and height, then 8 bits per channel, colour type 6 (RGBA) and three zero bytes. The
  // explicit length 5 matters: without it the string would stop at the first zero byte and the
  // 13-byte body would come out short.
  return Chunk("IHDR", Be32(width) + Be32(height) + std::string("\x08\x06\x00\x00\x00", 5));
}

// The decoder's own message is the result; the pixels are dropped.
std::string PictureReason(const std::string& bytes) {
  eng::TexturePixels pixels;
  return eng::DecodeTexturePixels(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pixels);
}

// The shipped first track with its identification header changed: byte 11 of the packet holds
// the channels, 12-15 the rate.
std::string ShippedOggWith(int channels, uint32_t rate) {
  std::string ogg = ReadAll(fs::path(CREASELY_SOURCE_DIR) / "content/music/track00.ogg");
  // An Ogg page header is 27 bytes followed by a segment table whose length is in byte 26. With
  // one segment the packet starts at 28, so the channels are at 39 and the rate at 40 to 43. If
  // the track could not be read, at() throws instead of reading past the end.
  const size_t packet = 27 + static_cast<unsigned char>(ogg.at(26));
  ogg.at(packet + 11) = static_cast<char>(channels);
  // Lowest byte first: 44100 (0xAC44) is written as 44 AC 00 00.
  for (int i = 0; i < 4; ++i) ogg.at(packet + 12 + i) = static_cast<char>(rate >> (8 * i));
  return ogg;
}

// A complete 16-bit PCM file with 400 bytes of silence, 100 frames in stereo. Its sizes agree with
// one another, so the sample rate is the only thing that differs between the refused row and the
// accepted one.
std::string WavAt(uint32_t rate, uint16_t channels) {
  auto le16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
  auto le32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  const std::string samples(400, '\0');
  // Format 1 (PCM), channels, rate, bytes per second, bytes per frame, bits per sample. At 384000
  // Hz in stereo that is 1536000 bytes per second and 4 bytes per frame.
  const std::string fmt =
      le16(1) + le16(channels) + le32(rate) + le32(rate * 2u * channels) + le16(2 * channels) + le16(16);
  const std::string body = "WAVE" + std::string("fmt ") + le32(16) + fmt + "data" + le32(400) + samples;
  return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

std::string AudioSays(const std::string& bytes) {
  eng::LogCapture log;
  const eng::AudioClipPtr clip = eng::LoadAudioClipFromMemory(
      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "hostile", eng::AudioLoad::Decode);
  // A refusal that logs nothing gives an empty string, which holds none of the expected texts, so
  // a silent refusal fails its row.
  return clip ? std::string("accepted") : log.lines().empty() ? std::string() : log.lines().front().text;
}

// Joins every logged line, since one config may draw several. Rows that also care about the values
// that were kept pass `out`.
std::string ConfigSays(const std::string& text, services::ServicesConfig* out = nullptr) {
  eng::LogCapture log;
  services::ServicesConfig config = services::ParseServicesConfig(text, "services.json");
  if (out) *out = config;
  std::string said;
  for (const eng::LogLine& line : log.lines()) said += line.text + "\n";
  return said;
}

std::string RecordFileSays(const fs::path& path) {
  // The capture starts before the file object exists, so a message from its constructor counts as
  // much as one from Append.
  eng::LogCapture log;
  services::JsonLinesFile file(path.string());
  file.Append({{"call", "event"}});
  return log.lines().empty() ? std::string() : log.lines().front().text;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// `feed` runs inside the test, after SetUp has made the scratch folder, and not when the table is
// built.
struct HostileInput {
  const char* name;
  std::function<std::string()> feed;  // what the game or tool said about it
  const char* expected;               // a part of that
};

// No row relies on another: each runs in its own fresh scratch folder, so rows can be added, moved
// or run alone.
const HostileInput kInputs[] = {
    {"RecordFileIsAFifo",
     [] {
       const fs::path fifo = kScratch / "fifo" / "analytics.jsonl";
       fs::create_directories(fifo.parent_path());
       mkfifo(fifo.c_str(), 0600);
       return RecordFileSays(fifo);  // a plain open would wait here for ever
     },
     "analytics.jsonl' is not a regular file; records go to the log only"},
    {"DataDirNameForgesALine",
     [] { return RecordFileSays(kScratch / "no\x1b[2J\n[error] forged" / "attribution.jsonl"); },
     "/no\\x1b[2J\\n[error] forged/attribution.jsonl' for appending"},
    {"OggAtTwoToTheThirtyFirstHertz", [] { return AudioSays(ShippedOggWith(2, 2147483647u)); },
     "the Ogg Vorbis sample rate 2147483647 Hz is outside 8000-192000 Hz"},
    {"OggAtOnePointOneFourGigahertz", [] { return AudioSays(ShippedOggWith(2, 1140000000u)); },
     "sample rate 1140000000 Hz is outside"},
    {"OggWithSixChannels", [] { return AudioSays(ShippedOggWith(6, 44100)); },
     "the Ogg Vorbis stream has 6 channels; mono and stereo are supported"},
    {"WavAt384000Hertz", [] { return AudioSays(WavAt(384000, 2)); },
     "the WAV sample rate 384000 Hz is outside 8000-192000 Hz"},
    {"WavAt44100HertzStillPlays", [] { return AudioSays(WavAt(44100, 2)); }, "accepted"},
    {"PngWithAnEmptyIdat",
     [] { return PictureReason(kPngSignature + Ihdr(4, 4) + Chunk("IDAT", "") + Chunk("IEND", "")); },
     "the PNG file has an empty IDAT chunk"},
    {"PngWithoutIdat", [] { return PictureReason(kPngSignature + Ihdr(4, 4) + Chunk("IEND", "")); },
     "the PNG file has no IDAT chunk (no image data)"},
    {"PngWithADamagedChunk",
     [] {
       std::string png = SmallPng();
       // The type name is followed by the data, so +6 is the third data byte, just after the
       // two-byte zlib header. The stored CRC stays as it was and no longer matches. The chunk is
       // at byte 33 because the signature takes 8 bytes and IHDR 25.
       png[png.find("IDAT") + 6] ^= 0x20;  // a byte of the compressed pixels
       return PictureReason(png);
     },
     "the PNG chunk IDAT at byte 33 fails its CRC check"},
    {"ServicesWithASecondRecordObject",
     [] {
       services::ServicesConfig config;
       const std::string said = ConfigSays(
           R"({"version": 1, "record": {"toFiles": true}, "record": {"toFiles": false}})", &config);
       // Checks the value as well as the message: if the second object's false had won, the row
       // would return a text without the expected words.
       return config.recordToFiles ? said : "records turned off";
     },
     "duplicate key 'record'"},
    {"ServicesWithAnUnknownField",
     [] { return ConfigSays(R"({"version": 1, "recrod": {"toFiles": false}})"); },
     "unknown field 'recrod' is ignored"},
    {"ServicesWithAnUnknownSimulatedField",
     [] { return ConfigSays(R"({"version": 1, "mediation": {"simulated": {"adSecond": 2}}})"); },
     "unknown field mediation.simulated.'adSecond' is ignored"},
    {"ServicesOfAnotherVersion", [] { return ConfigSays(R"({"version": 2})"); },
     "version 2 is not one this build reads (1); using the defaults"},
    {"ServicesWithAnAdOfTenBillionSeconds",
     [] {
       services::ServicesConfig config;
       const std::string said =
           ConfigSays(R"({"version": 1, "mediation": {"simulated": {"adSeconds": 1e10}}})", &config);
       // The message alone is not enough; the kept value must be the limit itself, 300 in place of
       // 1e10.
       return config.simulatedAds.adSeconds == 300.0 ? said : "not clamped";
     },
     "mediation.simulated.adSeconds lies outside 0 to 300; using 300"},
    {"ServicesPathForgesALine",
     [] {
       eng::LogCapture log;
       // The lone brace is broken JSON, which makes the parser name the path. The bell byte must
       // come out as \x07 and the line break as \n, both as visible text.
       services::ParseServicesConfig("{", "/etc/\x1b]0;x\a\n[error] forged.json");
       return log.lines().empty() ? std::string() : log.lines().front().text;
     },
     "services config '/etc/\\x1b]0;x\\x07\\n[error] forged.json': "},
    {"EmptyTrackList",
     [] {
       // Valid JSON of the right kind but with no entries, so neither a missing file nor a parse
       // error can account for the message.
       WriteAll(kScratch / "content" / "music" / "tracks.json", "[]");
       eng::LogCapture log;
       MusicManager::ReadTrackList((kScratch / "content").string());
       return log.lines().empty() ? std::string() : log.lines().front().text;
     },
     "names no tracks; the default tracks stand in"},
    {"LevelFileNameForgesALine",
     [] { return levels::ParseLevelFile("{", "lv1\x1b[2J\n[error] forged.json").error; },
     "'lv1\\x1b[2J\\n[error] forged.json': not valid JSON"},
    {"ToolPictureIsAFifo",
     [] {
       const fs::path root = kScratch / "content";
       fs::create_directories(root / "pictures");
       mkfifo((root / "pictures" / "fifo.png").c_str(), 0600);
       std::string error;
       level_tools::LoadRgbaImage(root, "pictures/fifo.png", error);
       return error;
     },
     "pictures/fifo.png': not a regular file"},
    {"ToolPictureOf16384Squared",
     [] {
       const fs::path root = kScratch / "content";
       // The header's checksum is right and the image data is a single byte, so the refusal has to
       // come from the stated size. Decoded as RGBA it would take 16384 x 16384 x 4 bytes, 1 GiB.
       WriteAll(root / "pictures" / "huge.png",
                kPngSignature + Ihdr(16384, 16384) + Chunk("IDAT", "x") + Chunk("IEND", ""));
       std::string error;
       level_tools::LoadRgbaImage(root, "pictures/huge.png", error);
       return error;
     },
     "16384 x 16384 pixels, more than the budget"},
    {"ToolPictureLinkedOutOfTheContent",
     [] {
       const fs::path root = kScratch / "content";
       // The target is a good picture, so only its place outside the content folder can be the
       // reason for the refusal.
       WriteAll(kScratch / "outside.png", SmallPng());
       fs::create_directories(root / "pictures");
       fs::create_symlink(kScratch / "outside.png", root / "pictures" / "link.png");
       std::string error;
       level_tools::LoadRgbaImage(root, "pictures/link.png", error);
       return error;
     },
     "resolves outside the content folder"},
};

class HostileInputTest : public testing::TestWithParam<HostileInput> {
 protected:
  void SetUp() override {
    // A folder left by an earlier process with the same id would get in the way: mkfifo fails on
    // an existing name and create_symlink throws.
    fs::remove_all(kScratch);
    fs::create_directories(kScratch);
  }
  void TearDown() override { fs::remove_all(kScratch); }
};

// Runs for each row of kInputs. The 44100 Hz row expects "accepted", which shows that the rate
// check does not turn away ordinary files.
TEST_P(HostileInputTest, IsRefusedWithItsMessage) {
  const std::string said = GetParam().feed();
  EXPECT_NE(said.find(GetParam().expected), std::string::npos) << said;
  // Whatever it says stays on its own lines: no raw escape or line break from the input.
  EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
  // Looks for the forged text only at the start of a line, since ConfigSays adds line breaks of
  // its own. The escaped form has a backslash and an n there, so it passes.
  EXPECT_EQ(said.find("\n[error] forged"), std::string::npos) << said;
}

// Shares the fixture for its scratch folder only; GetParam() has no value in a TEST_F.
TEST_F(HostileInputTest, ARecordLineTornByAnEarlierRunIsEndedBeforeTheNextRecord) {
  const fs::path file = kScratch / "analytics.jsonl";
  // One whole record, then one cut off mid-word with no line break, as an interrupted write would
  // leave it.
  WriteAll(file, "{\"call\":\"event\",\"seq\":1}\n{\"call\":\"ev");
  {
    // The inner scope destroys the writer before the file is read back.
    services::JsonLinesFile records(file.string());
    records.Append({{"call", "start"}});
    records.Append({{"call", "stop"}});
  }
  // The torn text is kept and ended as a line of its own, so only that line is unreadable. The
  // line break is added once, before the first new record, and numbering starts at 1 for the new
  // writer although the file already holds a seq 1.
  EXPECT_EQ(ReadAll(file),
            "{\"call\":\"event\",\"seq\":1}\n{\"call\":\"ev\n{\"call\":\"start\",\"seq\":1}\n{\"call\":"
            "\"stop\",\"seq\":2}\n");
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileInputTest, testing::ValuesIn(kInputs),
                         [](const testing::TestParamInfo<HostileInput>& p) {
                           // Without this the rows would be numbered; with it a failure reads
                           // Inputs/HostileInputTest.IsRefusedWithItsMessage/RecordFileIsAFifo.
                           return std::string(p.param.name);
                         });

}  // namespace
