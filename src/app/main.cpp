// creasely: the game. By default a desktop window; --headless runs the engine demo without one;
// --screenshot runs the real window for a fixed number of frames and writes the last one.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/demo_scene.h"
#include "app/sample_scene.h"
#include "engine/log.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "level/level_builder.h"
#include "level/level_file.h"
#include "level/level_resources.h"
#include "platform/headless/data_dir.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/sqlite_preferences.h"

#ifdef CREASELY_HAVE_DESKTOP
#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/network_reachability.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/system_url_opener.h"
#endif

namespace {

const char* const kUsage =
    "usage: creasely [options]\n"
    "  (no mode)            open the game window\n"
    "  --headless           run the engine demo without a window, printing each frame\n"
    "  --screenshot FILE    open the window, run --frames frames (fixed 1/60 s steps, real\n"
    "                       pointer ignored), write the last frame drawn to FILE (PNG)\n"
    "  --frames N           frames to run for --headless (default 12) or --screenshot (default 1)\n"
    "  --press X,Y@F        with --screenshot: press and release at world point (X, Y) during\n"
    "                       frame F (counted from 1); may be repeated\n"
    "  --size WxH           window size in screen coordinates (default 540x960)\n"
    "  --level FILE         open this level file (default: level 1 of the shipped levels)\n"
    "  --sample             open the built-in sample sheet instead of a level\n"
    "  --content-dir DIR    where pictures are looked up (default: the folder above the level\n"
    "                       file's folder, as content/ is for content/levels/lv1.json)\n"
    "  --data-dir DIR       where the saved state lives (default: the XDG data folder; a\n"
    "                       --screenshot run without it keeps its state in memory)\n"
    "  --verbose            print information lines of the log too\n";

struct ScriptedPress {
  long frame = 0;
  glm::vec2 world{0.0f};
};

struct Options {
  bool headless = false;
  long frames = -1;  // -1: the mode's default
  std::string screenshot;
  std::vector<ScriptedPress> presses;
  int width = 540;
  int height = 960;
  std::string level;
  bool sample = false;
  std::string contentDir;  // "": follows the level opened
  std::string dataDir;
  bool verbose = false;
};

bool ParseWhole(const char* text, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end != text && *end == '\0';
}

bool ParsePress(const std::string& text, ScriptedPress& press) {
  const size_t comma = text.find(',');
  const size_t at = text.find('@');
  if (comma == std::string::npos || at == std::string::npos || at < comma) return false;
  const std::string xs = text.substr(0, comma), ys = text.substr(comma + 1, at - comma - 1), fs = text.substr(at + 1);
  char* end = nullptr;
  press.world.x = std::strtof(xs.c_str(), &end);
  if (xs.empty() || *end != '\0') return false;
  press.world.y = std::strtof(ys.c_str(), &end);
  if (ys.empty() || *end != '\0') return false;
  return ParseWhole(fs.c_str(), press.frame) && press.frame >= 1;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  // Options whose value is taken as it stands.
  const struct {
    const char* name;
    std::string* value;
  } kTextOptions[] = {{"--screenshot", &options.screenshot},
                      {"--level", &options.level},
                      {"--content-dir", &options.contentDir},
                      {"--data-dir", &options.dataDir}};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "creasely: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    bool taken = false;
    for (const auto& option : kTextOptions) {
      if (arg != option.name) continue;
      const char* v = value(option.name);
      if (!v) return false;
      *option.value = v;
      taken = true;
      break;
    }
    if (taken) continue;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      const char* v = value("--frames");
      if (!v) return false;
      if (!ParseWhole(v, options.frames) || options.frames < 0) {
        std::fprintf(stderr, "creasely: --frames takes a whole number, not '%s'\n", v);
        return false;
      }
    } else if (arg == "--press") {
      const char* v = value("--press");
      if (!v) return false;
      ScriptedPress press;
      if (!ParsePress(v, press)) {
        std::fprintf(stderr, "creasely: --press takes X,Y@FRAME (world units, frame from 1), not '%s'\n", v);
        return false;
      }
      options.presses.push_back(press);
    } else if (arg == "--size") {
      const char* v = value("--size");
      if (!v) return false;
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 16384 || h > 16384) {
        std::fprintf(stderr, "creasely: --size takes WIDTHxHEIGHT, not '%s'\n", v);
        return false;
      }
      options.width = w;
      options.height = h;
    } else if (arg == "--sample") {
      options.sample = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--help" || arg == "-h") {
      std::printf("%s", kUsage);
      std::exit(0);
    } else {
      std::fprintf(stderr, "creasely: unknown option '%s' (try --help)\n", arg.c_str());
      return false;
    }
  }
  if (options.headless && !options.screenshot.empty()) {
    std::fprintf(stderr, "creasely: --headless and --screenshot cannot be combined\n");
    return false;
  }
  if (!options.presses.empty() && options.screenshot.empty()) {
    std::fprintf(stderr, "creasely: --press needs --screenshot\n");
    return false;
  }
  return true;
}

int RunHeadlessDemo(const Options& options) {
  eng::World world;
  std::vector<std::string> trace;
  BuildDemoScene(world, trace);
  eng::HeadlessPlatform platform(world);
  size_t printed = 0;
  platform.RunFrames(static_cast<uint64_t>(options.frames < 0 ? 12 : options.frames), [&](uint64_t) {
    for (; printed < trace.size(); ++printed) std::printf("%s\n", trace[printed].c_str());
  });
  return 0;
}

#ifdef CREASELY_HAVE_DESKTOP

std::unique_ptr<eng::Preferences> OpenPreferences(const Options& options) {
  std::string dir = options.dataDir;
  if (dir.empty() && options.screenshot.empty()) dir = eng::DefaultDataDir();
  if (dir.empty()) {
    if (options.screenshot.empty()) eng::LogWarning("no home folder: the saved state lasts only this run");
    return std::make_unique<eng::MemoryPreferences>();
  }
  return eng::SqlitePreferences::Open(eng::PreferencesFilePath(dir));
}

// The levels the window opens by default until the game's own scenes take over.
// The shipped levels; texture paths in a level file are relative to the folder above its
// levels folder (content/ for content/levels/lv1.json).
const char* const kLevelsDir = CREASELY_SOURCE_DIR "/content/levels";

eng::GameObject* LoadLevelFile(eng::World& world, const std::string& path) {
  levels::LevelLoadResult loaded = levels::LoadLevelFile(path);
  if (!loaded.ok()) {
    eng::LogError(loaded.error);
    return nullptr;
  }
  for (const std::string& warning : loaded.level->warnings) eng::LogWarning(warning);
  eng::GameObject& dashedLine = levels::BuildDashedLineTemplate(world);
  return &levels::BuildLevelTemplate(world, *loaded.level, "Lv", dashedLine);
}

// The level in play as the level manager sets it up: its picture waits, as a copy under the
// paper, while the picture inside the level stays hidden until the win.
void ShowLevel(eng::World& world, eng::GameObject& levelTemplate) {
  eng::GameObject& level = world.Instantiate(levelTemplate);
  eng::GameObject* picture = level.FindChild(levels::kImageObjectName);
  if (!picture) return;
  eng::GameObject& copy = world.Instantiate(*picture);
  picture->SetActive(false);
  if (auto* sprite = copy.GetComponent<eng::SpriteRenderer>()) {
    sprite->SetSortingLayer("Default");
    sprite->SetSortingOrder(sprite->sortingOrder() + 2);
  }
}

// A level file when one is given (or the first fixture level), else the sample sheet. A level
// that cannot be opened has logged why; the sample sheet then stands in. Returns the folder
// the level's pictures are found in.
std::string BuildScene(eng::World& world, const Options& options) {
  if (!options.sample) {
    eng::GameObject* level = nullptr;
    std::string levelsDir = kLevelsDir;
    if (!options.level.empty()) {
      level = LoadLevelFile(world, options.level);
      levelsDir = std::filesystem::path(options.level).parent_path().string();
    } else {
      world.SetResourceProvider(levels::MakeLevelResourceProvider(kLevelsDir));
      level = world.LoadResource(std::string(levels::kLevelResourcePrefix) + "1");
    }
    if (level) {
      ShowLevel(world, *level);
      const std::filesystem::path root = std::filesystem::path(levelsDir).parent_path();
      return root.empty() ? std::string(".") : root.string();
    }
    eng::LogWarning("no level to open: showing the sample sheet");
  }
  sample_scene::Build(world);
  return std::string(CREASELY_SOURCE_DIR) + "/content";
}

int RunDesktop(const Options& options, std::chrono::steady_clock::time_point started) {
  eng::World world;
  std::unique_ptr<eng::Preferences> preferences = OpenPreferences(options);
  world.SetPreferences(preferences.get());
  eng::SetCurrentPreferences(preferences.get());
  const std::string contentRoot = BuildScene(world, options);

  eng::DesktopOptions desktopOptions;
  desktopOptions.width = options.width;
  desktopOptions.height = options.height;
  desktopOptions.contentRoot = options.contentDir.empty() ? contentRoot : options.contentDir;
  desktopOptions.vsync = options.screenshot.empty();
  std::unique_ptr<eng::DesktopPlatform> desktop = eng::DesktopPlatform::Open(world, desktopOptions);
  if (!desktop) return 1;

  if (options.screenshot.empty()) {
    // The outside services the game reaches through host/: sound, the network's state and the
    // system's opener for addresses. They live as long as the window.
    desktop::SdlAudio audio;
    audio.Open();
    desktop::NetworkReachability reachability;
    desktop::SystemUrlOpener urlOpener;
    host::SetCurrentReachability(&reachability);
    host::SetCurrentUrlOpener(&urlOpener);
    const int status = desktop->Run();
    host::SetCurrentReachability(nullptr);
    host::SetCurrentUrlOpener(nullptr);
    return status;
  }

  const long frames = options.frames < 0 ? 1 : options.frames;
  if (frames == 0) desktop->DrawNow();
  for (long f = 1; f <= frames; ++f) {
    const glm::vec2* press = nullptr;
    for (const ScriptedPress& p : options.presses) {
      if (p.frame == f) {
        press = &p.world;
        break;
      }
    }
    desktop->StepScripted(press);
    if (f == 1) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
      eng::LogInfo("first frame drawn " + std::to_string(ms.count()) + " ms after start");
    }
  }
  return desktop->SaveScreenshot(options.screenshot) ? 0 : 1;
}

#endif

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  eng::SetVerboseLog(options.verbose);
  if (options.headless) return RunHeadlessDemo(options);
#ifdef CREASELY_HAVE_DESKTOP
  return RunDesktop(options, started);
#else
  (void)started;
  eng::LogError("this build has no desktop window; run with --headless");
  return 1;
#endif
}
