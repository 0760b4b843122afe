// Levels measured as the game frames them: the whole game composed on the headless platform at
// a phone's screen size, each level played in it as a side level, and what its camera shows
// measured on the render list a frame draws (drawn_paper.h) and by the game's own framing
// arithmetic (level_framing.h) for the finished picture.
//
//   level_tools::GameFraming phone(contentRoot, {"360x640", 360, 640, 0.60f});
//   level_tools::FramedLevel f = phone.Measure(levelFile);   // f.share, f.leastEdge, f.error
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "level/level_file.h"

namespace level_tools {

struct FramingScreen {
  const char* name;
  int width;  // pixels
  int height;
  float leastShare;  // the floor of the solved picture's share of the screen width
};

// The phone screens every level must fill: the smallest (9:16) and a common tall one.
inline constexpr FramingScreen kFramingScreens[] = {{"360x640", 360, 640, 0.60f},
                                                    {"390x844", 390, 844, 0.65f}};

struct FramedLevel {
  float share = 0.0f;      // the solved picture's drawn width over the screen's
  float leastEdge = 0.0f;  // the least drawn share of an edge line: the paper at rest, the picture
  std::string error;       // set when the level could not be framed
};

class GameFraming {
 public:
  GameFraming(const std::filesystem::path& contentRoot, const FramingScreen& screen);
  ~GameFraming();
  GameFraming(const GameFraming&) = delete;
  GameFraming& operator=(const GameFraming&) = delete;

  const FramingScreen& screen() const { return screen_; }
  FramedLevel Measure(const levels::LevelFile& level);

 private:
  struct Game;
  FramingScreen screen_;
  std::unique_ptr<Game> game_;
};

}  // namespace level_tools
