// The game's own frames on the shipped content, composed as the entry points compose it:
// the frame in which NextLevel runs, with the next level read ahead as the end-of-level
// sequence reads it, and a frame of the whole screen at rest.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/compose_game.h"
#include "engine/image_store.h"
#include "engine/input.h"
#include "engine/memory_preferences.h"
#include "engine/render_list.h"
#include "engine/ui_draws.h"
#include "engine/world.h"
#include "fold/game_controller.h"
#include "level/game_manager.h"
#include "platform/headless/headless_platform.h"
#include "services/fixed_reachability.h"
#include "services/recording_haptics.h"
#include "services/recording_url_opener.h"

#ifdef CREASELY_HAVE_DESKTOP
#include "platform/desktop/offscreen_gl_context.h"
#include "platform/gl/renderer.h"
#endif

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
const std::string kContent = CREASELY_SOURCE_DIR "/content";
constexpr int kSequenceFrames = 120;  // the end-of-level sequence: 2 s at 60 Hz

struct Game {
  eng::World world;
  eng::MemoryPreferences preferences;
  services::FixedReachability reachability;
  services::RecordingUrlOpener opener;
  services::RecordingHaptics haptics;
  std::unique_ptr<app::ComposedGame> composed;
  std::unique_ptr<eng::HeadlessPlatform> platform;

  explicit Game(int level) {
    world.camera().screenWidth = kWidth;
    world.camera().screenHeight = kHeight;
    world.SetWaitForPreparation(true);
    preferences.SetInt("CurrentLevel", level);
    app::GameComposition c;
    c.world = &world;
    c.preferences = &preferences;
    c.contentRoot = kContent;
    c.wholeGame = true;
    c.services = {&reachability, &opener, &haptics};
    composed = std::make_unique<app::ComposedGame>(app::ComposeGame(c));
    platform = std::make_unique<eng::HeadlessPlatform>(world);
    for (int i = 0; i < 300 && !Manager(); ++i) platform->StepFrame();
    platform->RunFrames(30);  // at rest
  }
  ~Game() { composed.reset(); }
  GameManager* Manager() const { return world.FindObjectOfType<GameManager>(); }
};

// The frame in which NextLevel runs (from the space key, as at the end of the sequence): the
// level and its picture destroyed, the next built from its template, saved, the bar refreshed,
// then the frame's render list built and, with GL, drawn. Before each frame, untimed, the next
// level's file and pictures are read ahead the way the end sequence does while it plays (two
// seconds are plenty: the read takes a few milliseconds), and the sequence's frames are drawn,
// in which the renderer uploads the pictures read ahead, one a frame. The first 150 levels,
// each once.
void BM_NextLevelFrame(benchmark::State& state) {
  // The picture store is the process's: a repetition with its own renderer starts as a run does,
  // with no picture taken yet, or nothing would be read ahead for the levels met before.
  eng::ClearPreloadedImages();
  Game game(1);
#ifdef CREASELY_HAVE_DESKTOP
  std::unique_ptr<eng::OffscreenGlContext> gl = eng::OffscreenGlContext::Create(kWidth, kHeight);
  std::unique_ptr<eng::Renderer> renderer = gl ? eng::Renderer::Create(kContent) : nullptr;
#endif
  eng::RenderList list;
  int level = 1;
  for (auto _ : state) {
    state.PauseTiming();
    if (state.range(0) == 1) {
      game.world.PrefetchResource(GameManager::LEVEL_RESOURCE_PREFIX + std::to_string(level + 1));
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
#ifdef CREASELY_HAVE_DESKTOP
      // The end sequence's frames, up to its two seconds, drawn as the pictures come (on a
      // loaded machine their decoding may outlast the wait above); once nothing is waiting or
      // being decoded, the sequence's remaining frames would upload nothing.
      for (int f = 0; renderer && f < kSequenceFrames;) {
        if (eng::PreloadedImageCount() == 0) {
          if (eng::PreloadsInProgress() == 0) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          continue;
        }
        game.world.Frame(1.0 / 60.0);
        eng::BuildWorldDraws(game.world, list);
        eng::BuildUiDraws(game.world, list);
        renderer->Draw(list, kWidth, kHeight);
        ++f;
      }
#endif
    }
    game.world.input().KeyDown(eng::Key::Space);
    state.ResumeTiming();
    game.world.Frame(1.0 / 60.0);
    eng::BuildWorldDraws(game.world, list);
    eng::BuildUiDraws(game.world, list);
#ifdef CREASELY_HAVE_DESKTOP
    if (renderer) renderer->Draw(list, kWidth, kHeight);
#endif
    benchmark::DoNotOptimize(list.world.data());
    ++level;
  }
  state.counters["levels"] = static_cast<double>(level - 1);
#ifdef CREASELY_HAVE_DESKTOP
  state.counters["drawn_with_gl"] = renderer ? 1.0 : 0.0;
#endif
}
// Each iteration builds a level not built before (templates stay registered once built).
// Argument 1: read ahead as the game does; 0: for scale, the file read, pictures decoded and
// uploaded inside the frame.
BENCHMARK(BM_NextLevelFrame)->Arg(1)->Arg(0)->Iterations(150)->Unit(benchmark::kMillisecond);

// A frame of the whole screen at rest (a level in play, nothing moving): what the frame
// driver does when no input comes, which must be nothing worth drawing.
void BM_RestFrame(benchmark::State& state) {
  Game game(12);
  const uint64_t drawnBefore = game.platform->framesPresented();
  for (auto _ : state) game.platform->StepFrame();
  state.counters["redraws"] = static_cast<double>(game.platform->framesPresented() - drawnBefore);
  state.counters["objects"] = static_cast<double>(game.world.ObjectCount());
}
BENCHMARK(BM_RestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
