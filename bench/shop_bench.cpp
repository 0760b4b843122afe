// The shop's costs: building its interface, opening the dialog up to its first frame's draw
// list, switching the music track up to the first mixed buffer, and the mixer with music
// streaming under two sound effects (one audio callback of 512 frames = 10.7 ms of sound).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio_loader.h"
#include "engine/audio_mixer.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "engine/render_list.h"
#include "engine/ui.h"
#include "engine/ui_draws.h"
#include "engine/world.h"
#include "settings/music_manager.h"
#include "shop/new_music_panel.h"
#include "shop/new_themes_panel.h"
#include "shop/shop_manager.h"
#include "shop/shop_ui.h"
#include "shop/themes_manager.h"

namespace {

const std::string kContent = std::string(CREASELY_SOURCE_DIR) + "/content";

struct ShopScreen {
  eng::MemoryPreferences prefs;
  eng::World world;
  ShopUi ui;
  MusicManager* music = nullptr;

  ShopScreen() {
    eng::SetCurrentPreferences(&prefs);
    world.camera().screenWidth = 1080;
    world.camera().screenHeight = 1920;
    eng::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    eng::GameObject& managers = world.CreateObject("Game Manager");
    music = &managers.AddComponent<MusicManager>();
    music->clips = MusicManager::ReadTrackList(kContent);
    ShopUiDef def;
    def.canvas = &canvas;
    def.gameManager = &managers;
    def.contentDir = kContent;
    ui = BuildShopUi(world, def);
    world.Frame(1.0 / 60.0);
  }
  ~ShopScreen() {
    eng::DefaultMixer().StopAll();
    eng::SetCurrentPreferences(nullptr);
  }
};

// Building the whole shop part of the screen (background, sidebar, dialog with 17 cards, offers).
void BM_ShopBuildInterface(benchmark::State& state) {
  ShopScreen screen;
  eng::GameObject* canvas = screen.world.Find("Canvas");
  eng::GameObject* managers = screen.world.Find("Game Manager");
  ShopUiDef def;
  def.canvas = canvas;
  def.gameManager = managers;
  def.contentDir = kContent;
  for (auto _ : state) {
    ShopUi ui = BuildShopUi(screen.world, def);
    benchmark::DoNotOptimize(ui.shopManager.get());
    state.PauseTiming();
    for (eng::ObjectRef o :
         {ui.backgroundCanvas, ui.sidebarObject, ui.dialog, eng::ObjectRef(ui.shopButton->gameObject()),
          eng::ObjectRef(ui.musicOffer->gameObject()), eng::ObjectRef(ui.themesOffer->gameObject())}) {
      if (o) screen.world.Destroy(*o);
    }
    if (auto* themes = managers->GetComponent<ThemesManager>()) screen.world.Destroy(*themes);
    screen.world.Frame(1.0 / 60.0);
    state.ResumeTiming();
  }
}

// Opening the dialog: the press's activation (cards reload and redraw, the slide starts), the
// frame that runs it, and that frame's draw list.
void BM_ShopOpenFirstFrame(benchmark::State& state) {
  ShopScreen screen;
  eng::GameObject& dialog = *screen.ui.dialog;
  eng::RenderList list;
  for (auto _ : state) {
    dialog.SetActive(true);
    screen.world.Frame(1.0 / 60.0);
    eng::BuildWorldDraws(screen.world, list);
    eng::BuildUiDraws(screen.world, list);
    benchmark::DoNotOptimize(list.ui.data());
    state.PauseTiming();
    dialog.SetActive(false);
    screen.world.tweens().KillAll();
    screen.world.Frame(1.0 / 60.0);
    state.ResumeTiming();
  }
  state.counters["ui_items"] = static_cast<double>(list.ui.size());
}

// Switching the track in use: stop, read and open the next track's stream, and mix the first
// buffer of it, as the audio callback would right after.
void BM_ShopSwitchTrack(benchmark::State& state) {
  ShopScreen screen;
  std::vector<float> out(512 * 2);
  int next = 1;
  for (auto _ : state) {
    screen.music->PlayMusic(next);
    eng::DefaultMixer().Mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
    next = next == 1 ? 2 : 1;
  }
}

// One audio callback (512 frames) with the shipped track 0 streaming and two effects playing.
void BM_MixMusicAndTwoEffects(benchmark::State& state) {
  eng::AudioMixer mixer;
  eng::AudioClipPtr music = eng::LoadAudioClip(kContent + "/music/track00.ogg", eng::AudioLoad::Stream);
  eng::AudioClipPtr fold = eng::LoadAudioClip(kContent + "/sounds/fold.ogg");
  eng::AudioClipPtr success = eng::LoadAudioClip(kContent + "/sounds/success.ogg");
  if (!music || !fold || !success) {
    state.SkipWithError("the shipped music or effects cannot be loaded");
    return;
  }
  mixer.Play(music, {.volume = 0.7f, .loop = true});
  mixer.Play(fold, {.volume = 1.0f, .loop = true});
  mixer.Play(success, {.volume = 1.0f, .loop = true});
  std::vector<float> out(512 * 2);
  for (auto _ : state) {
    mixer.Mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // The share of one core that mixing takes in real time (a fraction: 0.01 = 1 %): 512 frames
  // last 512 / 48000 s.
  state.counters["core_share"] = benchmark::Counter(
      512.0 / 48000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ShopBuildInterface)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopOpenFirstFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopSwitchTrack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixMusicAndTwoEffects)->Unit(benchmark::kMicrosecond);
