// Picture files for textures: what is refused before decoding (too many pixels, not a regular
// file, a path or link out of the content folder, too large) and what still decodes.
#include "engine/texture_file.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kPictures = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/pictures";

class TextureFileTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) / ("creasely-textures-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "content" / "pictures");
    // 2 x 1: red then blue.
    const unsigned char pixels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    stbi_write_png((content() + "/pictures/two.png").c_str(), 2, 1, 4, pixels, 8);
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string content() const { return (root_ / "content").string(); }

  fs::path root_;
};

TEST_F(TextureFileTest, DecodesAPictureInsideTheContentFolder) {
  eng::TexturePixels pixels;
  ASSERT_EQ(eng::LoadTexturePixels(content(), "pictures/two.png", pixels), "");
  EXPECT_EQ(pixels.width, 2);
  EXPECT_EQ(pixels.height, 1);
  EXPECT_EQ(pixels.rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
}

// A 261 KB PNG of 16384 x 16384 used to decode into 1 GiB of pixels with no word; it is refused
// from its header.
TEST_F(TextureFileTest, APictureOverThePixelBudgetIsRefusedFromItsHeader) {
  fs::copy_file(kPictures + "/huge_16384.png", content() + "/pictures/huge.png");
  eng::TexturePixels pixels;
  const std::string why = eng::LoadTexturePixels(content(), "pictures/huge.png", pixels);
  EXPECT_NE(why.find("16384 x 16384 pixels, more than the budget"), std::string::npos) << why;
  EXPECT_TRUE(pixels.rgba.empty());
}

// Inputs the texture fuzzer found: a chunk length that made the decoder ask for 2 GiB before
// reading the chunk, and a PNM header whose 16-bit path wrote past its buffer.
TEST_F(TextureFileTest, DamagedHeadersTheFuzzerFoundAreRefusedBeforeDecoding) {
  const std::string corpus = std::string(CREASELY_SOURCE_DIR) + "/tests/fuzz/corpus/texture/";
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {{"oom-png-chunk-length", "a PNG chunk runs past the end of the file"},
               {"crash-pnm-16bit-overflow", "not a PNG file"}};
  for (const auto& c : cases) {
    std::ifstream in(corpus + c.file, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string bytes = read.str();
    ASSERT_FALSE(bytes.empty()) << c.file;
    eng::TexturePixels pixels;
    EXPECT_EQ(
        eng::DecodeTexturePixels(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pixels),
        c.reason);
  }
}

struct Refusal {
  const char* name;
  std::string path;
  const char* reason;
};

class TextureRefusalTest : public TextureFileTest, public testing::WithParamInterface<Refusal> {};

TEST_P(TextureRefusalTest, IsRefusedWithAReason) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "no FIFOs or links on the web build's file system";
#endif
  const std::string pictures = content() + "/pictures";
  ASSERT_EQ(mkfifo((pictures + "/fifo.png").c_str(), 0600), 0);
  std::ofstream(root_ / "outside.png") << "not here";
  fs::create_symlink(root_ / "outside.png", pictures + "/link_out.png");
  fs::create_symlink(root_, pictures + "/folder_out");
  fs::create_directories(pictures + "/folder.png");
  { std::ofstream big(pictures + "/big.png", std::ios::binary); }
  fs::resize_file(pictures + "/big.png", eng::kMaxTextureFileBytes + 1);  // sparse: costs no disk
  std::ofstream(pictures + "/junk.png") << "no picture in here";

  eng::TexturePixels pixels;
  const std::string why = eng::LoadTexturePixels(content(), GetParam().path, pixels);
  EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
  EXPECT_TRUE(pixels.rgba.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextureRefusalTest,
    testing::Values(
        // A FIFO used to hang the game before its first frame.
        Refusal{"Fifo", "pictures/fifo.png", "not a regular file"},
        Refusal{"Folder", "pictures/folder.png", "is a folder"},
        // A link inside the content folder used to be followed out of it.
        Refusal{"LinkOut", "pictures/link_out.png", "resolves outside the content folder"},
        Refusal{"LinkedFolderOut", "pictures/folder_out/outside.png", "resolves outside the content folder"},
        Refusal{"Climbs", "pictures/../../outside.png", "climbs out of the content folder"},
        Refusal{"Absolute", "/etc/hostname", "not a path inside the content folder"},
        Refusal{"Missing", "pictures/none.png", "no such file"},
        Refusal{"TooLarge", "pictures/big.png", "larger than"},
        Refusal{"NotAPicture", "pictures/junk.png", "not a PNG file"}),
    [](const testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

TEST_F(TextureFileTest, ALinkThatStaysInsideTheContentFolderIsFollowed) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "no links on the web build's file system";
#endif
  fs::create_symlink(content() + "/pictures/two.png", content() + "/pictures/alias.png");
  eng::TexturePixels pixels;
  EXPECT_EQ(eng::LoadTexturePixels(content(), "pictures/alias.png", pixels), "");
  EXPECT_EQ(pixels.width, 2);
}

}  // namespace
