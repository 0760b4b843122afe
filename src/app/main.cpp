// creasely: the game. Until the desktop window lands, every mode runs headless.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"

namespace {

struct Options {
  bool headless = false;
  long frames = 12;
  std::string dataDir;
  bool verbose = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "creasely: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      const char* v = value("--frames");
      if (!v) return false;
      char* end = nullptr;
      options.frames = std::strtol(v, &end, 10);
      if (!end || *end != '\0' || options.frames < 0) {
        std::fprintf(stderr, "creasely: --frames takes a whole number, not '%s'\n", v);
        return false;
      }
    } else if (arg == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v) return false;
      options.dataDir = v;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--help" || arg == "-h") {
      std::printf("usage: creasely [--headless] [--frames N] [--data-dir DIR] [--verbose]\n");
      std::exit(0);
    } else {
      std::fprintf(stderr, "creasely: unknown option '%s' (try --help)\n", arg.c_str());
      return false;
    }
  }
  return true;
}

int RunHeadlessDemo(const Options& options) {
  eng::World world;
  std::vector<std::string> trace;
  BuildDemoScene(world, trace);
  eng::HeadlessPlatform platform(world);
  size_t printed = 0;
  platform.RunFrames(static_cast<uint64_t>(options.frames), [&](uint64_t) {
    for (; printed < trace.size(); ++printed) std::printf("%s\n", trace[printed].c_str());
  });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  eng::SetVerboseLog(options.verbose);
  return RunHeadlessDemo(options);
}
