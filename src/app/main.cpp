// creasely: the game. By default a desktop window; --headless plays the same game without one;
// --screenshot runs the real window for a fixed number of frames and writes the last one.
// Every mode builds its world through app::ComposeGame; the options are in options.h.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>

#include "app/allocator_settings.h"
#include "app/compose_game.h"
#include "app/content_root.h"
#include "app/options.h"
#include "app/outside_wake.h"
#include "engine/log.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "engine/render_list.h"
#include "engine/world.h"
#include "fold/game_controller.h"
#include "level/game_manager.h"
#include "level/level_link.h"
#include "level/scene_index.h"
#include "platform/headless/data_dir.h"
#include "platform/headless/headless_platform.h"
#include "platform/sqlite/sqlite_preferences.h"
#include "services/recording_haptics.h"
#include "services/recording_url_opener.h"
#include "services/switchable_reachability.h"

#ifdef CREASELY_HAVE_DESKTOP
#include "engine/audio_mixer.h"
#include "engine/frame_driver.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/network_reachability.h"
#include "platform/desktop/system_url_opener.h"
#include "platform/gl/renderer.h"
#endif

namespace {

// The shipped content of a build run in place: levels in content/levels, their textures
// relative to content/. An installed copy finds its own (content_root.h).
const char* const kSourceContentRoot = CREASELY_SOURCE_DIR "/content";

// The saved state: --data-dir, else the XDG folder for the window; a scripted run (screenshot,
// headless) without --data-dir keeps its state in memory, so it never touches the player's.
std::unique_ptr<eng::Preferences> OpenPreferences(const app::Options& options, bool scripted) {
  std::string dir = options.dataDir;
  if (dir.empty() && !scripted) dir = eng::DefaultDataDir();
  if (dir.empty()) {
    if (!scripted) eng::LogWarning("no home folder: the saved state lasts only this run");
    return std::make_unique<eng::MemoryPreferences>();
  }
  return eng::SqlitePreferences::Open(eng::PreferencesFilePath(dir));
}

app::GameComposition Composition(eng::World& world, eng::Preferences& preferences,
                                 const app::Options& options, const std::string& contentRoot) {
  app::GameComposition c;
  c.world = &world;
  c.preferences = &preferences;
  c.contentRoot = contentRoot;
  c.levelFile = options.level;
  c.levelLink = options.link;
  c.sample = options.sample;
  c.dataDir = options.dataDir;  // the services' records go next to the saved state
  // The game itself unless an author asked for one level or the sample sheet.
  c.wholeGame = options.level.empty() && options.link.empty() && !options.sample;
  return c;
}

// What a scripted run (headless, screenshot) hands the game for the host's services: always
// online, addresses recorded rather than opened, no motor.
struct ScriptedHost {
  services::SwitchableReachability reachability;
  services::RecordingUrlOpener opener;
  services::RecordingHaptics haptics;
  app::HostServices services() { return {&reachability, &opener, &haptics}; }
};

void DeliverPresses(eng::World& world, const app::Options& options, long frame) {
  for (const app::ScriptedPress& p : options.presses) {
    if (p.isDrag && p.frame == frame) {
      world.input().PointerDown(p.world);
      return;
    }
    if (p.isDrag && p.frame + 1 == frame) {
      world.input().PointerMove(p.to);
      world.input().PointerUp(p.to);
      return;
    }
    if (p.isDrag || p.frame != frame) continue;
    const glm::vec2 screen = p.onScreen ? p.world : world.camera().WorldToScreen(p.world);
    world.input().PointerDown(screen);
    world.input().PointerUp(screen);
    return;
  }
}

// Plays the game without a window: fixed 1/60 s steps, the scripted presses, then one line
// saying what the last frame showed. A level that cannot be opened fails the run.
int RunHeadless(const app::Options& options, const std::string& contentRoot) {
  eng::World world;
  world.camera().screenWidth = options.width;
  world.camera().screenHeight = options.height;
  world.SetWaitForPreparation(true);  // the same frames on every machine
  std::unique_ptr<eng::Preferences> preferences = OpenPreferences(options, true);
  ScriptedHost host;
  app::GameComposition composition = Composition(world, *preferences, options, contentRoot);
  composition.services = host.services();
  app::ComposedGame game = app::ComposeGame(composition);
  if (!game.levelOpened) {
    eng::LogError("no level to play: the headless run stops");
    return 1;
  }
  eng::HeadlessPlatform platform(world);
  const app::OutsideWake wake(composition.services, platform);
  const long frames = options.frames < 0 ? 120 : options.frames;
  for (long f = 1; f <= frames; ++f) {
    DeliverPresses(world, options, f);
    platform.StepFrame();
  }
  const GameController* controller = world.FindObjectOfType<GameController>();
  const GameManager* manager = world.FindObjectOfType<GameManager>();
  const std::string number = manager ? " " + std::to_string(manager->CurrentLevel()) : std::string();
  std::printf("frames %ld, drawn %llu, draws %zu, level%s %s\n", frames,
              static_cast<unsigned long long>(platform.framesPresented()),
              platform.lastPresented().world.size(), number.c_str(),
              !controller              ? "none"
              : controller->IsPassed() ? "passed"
                                       : "in play");
  world.Quit();
  return 0;
}

#ifdef CREASELY_HAVE_DESKTOP

long long MillisecondsSince(std::chrono::steady_clock::time_point started) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
      .count();
}

// The start-up figures, logged once each for scripts/measure-startup.sh: the window ready (its
// GL context current, logged by RunDesktop), the first frame drawn, and the first frame in
// which the level takes presses (its controller's gate open, not won).
class StartupLog {
 public:
  StartupLog(const eng::World& world, const eng::FrameDriver& driver,
             std::chrono::steady_clock::time_point started)
      : world_(world), driver_(driver), started_(started) {}

  void AfterFrame(long frame) {
    if (!firstDrawn_ && driver_.framesPresented() > 0) {
      firstDrawn_ = true;
      eng::LogInfo("first frame drawn " + std::to_string(Elapsed()) + " ms after start");
    }
    if (interactive_) return;
    const GameController* controller = world_.FindObjectOfType<GameController>();
    if (!controller || !controller->IsCoroutineAllow() || controller->IsPassed()) return;
    interactive_ = true;
    eng::LogInfo("first interactive frame drawn " + std::to_string(Elapsed()) + " ms after start (frame " +
                 std::to_string(frame) + ", game time " + std::to_string(world_.time()) + " s)");
  }

 private:
  long long Elapsed() const { return MillisecondsSince(started_); }

  const eng::World& world_;
  const eng::FrameDriver& driver_;
  std::chrono::steady_clock::time_point started_;
  bool firstDrawn_ = false;
  bool interactive_ = false;
};

// Once the splash shows, the game scene's files are read while it waits, so the load that
// follows finds them read.
void ReadGameSceneAhead(eng::World& world) {
  world.PrepareSceneAhead(static_cast<int>(SCENE_INDEX::Gameplay));
}

int RunDesktop(const app::Options& options, const std::string& contentRoot,
               std::chrono::steady_clock::time_point started) {
  const bool scripted = !options.screenshot.empty();
  // The saved state opens on a worker (a new store is created and synced to disk) while this
  // thread starts the window and the GL driver, the longest part of the start; the game is
  // composed here once both are done.
  std::future<std::unique_ptr<eng::Preferences>> opening =
      std::async(std::launch::async, [&options, scripted] { return OpenPreferences(options, scripted); });
  std::unique_ptr<eng::Preferences> preferences;  // outlives the world, which outlives the window
  eng::World world;
  world.SetWaitForPreparation(scripted);
  eng::PlatformConfig config;
  config.width = options.width;
  config.height = options.height;
  config.contentRoot = options.contentDir;  // the composition's texture root, when not given, below
  config.vsync = !scripted;
  config.scriptedPointer = scripted;
  std::unique_ptr<eng::DesktopPlatform> desktop = eng::DesktopPlatform::Open(config);
  if (desktop) eng::LogInfo("window ready " + std::to_string(MillisecondsSince(started)) + " ms after start");
  preferences = opening.get();
  if (!desktop) return 1;

  // The outside services the game reaches through host/: the network's state and the system's
  // opener for addresses; a desktop has no vibration motor, so haptics are only recorded. A
  // scripted run uses the scripted host's.
  ScriptedHost scriptedHost;
  services::RecordingHaptics noMotor;
  std::unique_ptr<desktop::NetworkReachability> reachability;
  std::unique_ptr<desktop::SystemUrlOpener> urlOpener;
  app::GameComposition composition = Composition(world, *preferences, options, contentRoot);
  composition.services = scriptedHost.services();
  if (!scripted) {
    reachability = std::make_unique<desktop::NetworkReachability>();
    urlOpener = std::make_unique<desktop::SystemUrlOpener>();
    composition.services = {reachability.get(), urlOpener.get(), &noMotor};
    if (composition.dataDir.empty()) composition.dataDir = eng::DefaultDataDir();
  }
  app::ComposedGame game = app::ComposeGame(composition);
  if (!game.error.empty()) return 1;
  if (!game.levelOpened && !options.sample) eng::LogWarning("showing the sample sheet instead");
  if (options.contentDir.empty()) desktop->renderer().textures().SetContentRoot(game.textureRoot);

  const app::OutsideWake wake(composition.services, *desktop);
  eng::FrameDriver driver(world, *desktop);
  StartupLog startup(world, driver, started);

  if (!scripted) {
    desktop->OpenAudio(eng::DefaultMixer());
    long frame = 0;
    return driver.Run([&] {
      if (++frame == 1) ReadGameSceneAhead(world);
      startup.AfterFrame(frame);
    });
  }
  const long frames = options.frames < 0 ? 1 : options.frames;
  if (frames == 0) driver.DrawNow();
  for (long f = 1; f <= frames; ++f) {
    DeliverPresses(world, options, f);
    driver.StepFixed(1.0 / 60.0);
    if (f == 1) ReadGameSceneAhead(world);
    startup.AfterFrame(f);
  }
  return desktop->SaveScreenshot(options.screenshot) ? 0 : 1;
}

#endif

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  app::SettleAllocator();
  app::Options options;
  if (!app::ParseOptions(argc, argv, options)) return 2;
  if (options.help) {
    std::printf("%s", app::kUsage);
    return 0;
  }
  eng::SetVerboseLog(options.verbose);
  const app::ContentRoot content = app::FindContentRoot(
      {options.contentDir, std::getenv(app::kContentDirVariable), app::ExecutablePath(), kSourceContentRoot});
  if (content.path.empty()) {
    eng::LogError(std::string("no content folder found: give one with --content-dir or ") +
                  app::kContentDirVariable);
    return 1;
  }
  eng::LogInfo("content from " + content.path + " (" + content.from + ")");
  // A link comes from outside (the system's link handler starts the game with whatever a page
  // hands it): it is read before anything is built, and a refused one is told in one line. The
  // headless run then fails; the window opens the game as it would without a link.
  if (!options.link.empty()) {
    const levels::LevelLinkResult opened = levels::ReadLevelLink(options.link);
    if (!opened.ok()) {
      eng::LogError(opened.error);
      if (options.headless) return 1;
      options.link.clear();
    }
  }
  if (options.headless) return RunHeadless(options, content.path);
#ifdef CREASELY_HAVE_DESKTOP
  return RunDesktop(options, content.path, started);
#else
  (void)started;
  eng::LogError("this build has no desktop window; run with --headless");
  return 1;
#endif
}
