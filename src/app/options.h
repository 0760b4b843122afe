// The command line of `creasely`: what each run mode is told. ParseOptions checks the whole line
// and says what is wrong on stderr; the modes themselves are in main.cpp.
//
//   app::Options options;
//   if (!app::ParseOptions(argc, argv, options)) return 2;
//   if (options.help) { std::printf("%s", app::kUsage); return 0; }
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace app {

extern const char* const kUsage;

// A press and release during a frame (counted from 1): at a world point, or with `onScreen` at
// a window point (pixels from the top left), where the controls are whatever the camera frames.
// A drag (`isDrag`) goes down at `world` during its frame and comes up at `to` in the next.
struct ScriptedPress {
  long frame = 0;
  glm::vec2 world{0.0f};
  bool onScreen = false;
  bool isDrag = false;
  glm::vec2 to{0.0f};
};

struct Options {
  bool help = false;
  bool headless = false;
  long frames = -1;  // -1: the mode's default
  std::string screenshot;
  std::vector<ScriptedPress> presses;
  int width = 540;
  int height = 960;
  std::string level;
  std::string link;  // --open: a level link
  bool sample = false;
  std::string contentDir;  // "": follows the level opened
  std::string dataDir;
  bool verbose = false;
};

bool ParseOptions(int argc, const char* const* argv, Options& options);

// "X,Y@F": world units, frame from 1.
bool ParsePress(const std::string& text, ScriptedPress& press);

}  // namespace app
