// What every example shares: run a built world on a platform. With --headless (as CTest runs
// them) the headless platform steps a fixed number of frames; otherwise the desktop window
// opens and runs until it is closed (builds without a desktop run headless only).
//
//   int main(int argc, char** argv) {
//     eng::World world;
//     ...build the scene...
//     return examples::Run(world, argc, argv, {.frames = 60});
//   }
#pragma once

#include <cstdint>
#include <functional>

namespace eng {
class HeadlessPlatform;
class World;
}  // namespace eng

namespace examples {

struct RunOptions {
  uint64_t frames = 60;                                // headless: frames to run
  std::function<void(eng::HeadlessPlatform&)> script;  // headless: scheduled presses
  std::function<int(eng::World&)> check;               // headless: exit code at the end
  bool audio = false;                                  // window: open the sound output
};

int Run(eng::World& world, int argc, char** argv, const RunOptions& options);

}  // namespace examples
