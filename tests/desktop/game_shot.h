// Running the game's real window as a child process for one screenshot (`creasely --screenshot`)
// and reading back the PNG it writes, for the tests that look at whole screens under Xvfb.
#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "desktop/gl_test_support.h"

namespace gltest {

// The shell prefix a windowed child runs under: xvfb-run where it is installed, else the X server
// of DISPLAY; nothing where there is neither. Under the sanitizers the child's leak check is off:
// the X11, GLX and D-Bus libraries leave a few allocations at exit that cannot be traced once
// their modules are unloaded. The renderer's own leaks are checked by the in-process tests.
inline std::optional<std::string> WindowedChildPrefix() {
  std::string prefix = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0)
    return prefix + "xvfb-run -a -s '-screen 0 720x1280x24' ";
  if (std::getenv("DISPLAY")) return prefix;
  return std::nullopt;
}

inline constexpr const char* kNoXServer =
    "no X server: neither xvfb-run nor DISPLAY (scripts/install-deps.sh installs xvfb)";

// An RGBA8 PNG, rows top first; empty where the file is missing or unreadable.
inline Image LoadPng(const std::string& path) {
  Image image;
  int channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
  if (!pixels) return {};
  image.rgba.assign(pixels,
                    pixels + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  stbi_image_free(pixels);
  return image;
}

struct GameShot {
  Image image;         // empty if the game wrote none
  std::string output;  // what the game printed (its log)
};

// Runs `<prefix> creasely --screenshot <png> <arguments>` and loads the PNG. A run that fails, logs
// an error or writes no picture is a test failure. The game's output goes to a .log beside the PNG.
inline GameShot ShootGame(const std::string& prefix, const std::string& png, const std::string& arguments) {
  const std::string log = std::filesystem::path(png).replace_extension(".log").string();
  const std::string command = prefix + "'" + CREASELY_BINARY_DIR + "/creasely' --screenshot '" + png + "' " +
                              arguments + " >'" + log + "' 2>&1";
  // A parallel test may take the display number xvfb-run picked; a second try gets another.
  int status = std::system(command.c_str());
  if (status != 0) status = std::system(command.c_str());
  GameShot shot;
  std::ifstream logFile(log);
  std::ostringstream read;
  read << logFile.rdbuf();
  shot.output = read.str();
  EXPECT_EQ(status, 0) << command << "\n" << shot.output;
  EXPECT_EQ(shot.output.find("[error]"), std::string::npos) << shot.output;
  shot.image = LoadPng(png);
  if (shot.image.empty()) ADD_FAILURE() << "no screenshot at " << png << "\n" << shot.output;
  return shot;
}

// A fixture whose cases shoot the game: skipped where there is no X server; each case has a
// folder of its own for its shots, logs and data, removed when the case ends.
template <class Base = ::testing::Test>
class GameShotTest : public Base {
 protected:
  void SetUp() override {
    const std::optional<std::string> prefix = WindowedChildPrefix();
    if (!prefix) GTEST_SKIP() << kNoXServer;
    prefix_ = *prefix;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ =
        std::filesystem::temp_directory_path() / ("creasely_shot_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::string prefix_;  // what the game's command line starts with (WindowedChildPrefix)
  std::filesystem::path dir_;
};

// Keeps a copy of the shot as <dir>/<name>.png when the environment variable names a folder.
inline void KeepShot(const char* environmentVariable, const std::string& png, const std::string& name) {
  const char* dir = std::getenv(environmentVariable);
  if (!dir) return;
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(png, std::filesystem::path(dir) / (name + ".png"),
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace gltest
