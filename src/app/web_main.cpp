// creasely in the browser: opens the canvas, composes the game with the web's services
// (localStorage store, reachability, new-tab opener, vibration) through app::ComposeGame, and
// hands the frame loop to the browser.
//
// The page (web/index.html) provides a canvas with the id "canvas". The content sits in the
// module's file system under /content as the site has it (content/levels, content/pictures, ...),
// fetched as it is wanted (platform/web/web_content.h): main starts once what the first level
// needs is there. Everything else is the game's own business, as on the desktop: the level
// manager asks for the next level at a win and waits for it if it has not arrived; the page only
// makes the files arrive.
// The address's query picks what is shown: the whole game by default (the start-up scene, then
// the game scene on the saved level); "?level=N" opens level N of the shipped levels alone and
// "?sample" the built-in sample sheet, for authors and the page's tests. A fragment "#play=..."
// (a level link, level/level_link.h) opens the level it carries; a link that cannot be read is
// logged and the game opens as usual.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <emscripten/emscripten.h>

#include "app/compose_game.h"
#include "app/outside_wake.h"
#include "app/web_accessibility.h"
#include "engine/audio_mixer.h"
#include "engine/content_source.h"
#include "engine/font_atlas.h"
#include "engine/frame_driver.h"
#include "engine/log.h"
#include "engine/world.h"
#include "fold/game_controller.h"
#include "level/level_link.h"
#include "level/scene_index.h"
#include "settings/music_manager.h"
#include "settings/player_options.h"
#include "platform/web/web_content.h"
#include "platform/web/web_haptics.h"
#include "platform/web/web_platform.h"
#include "platform/web/web_preferences.h"
#include "platform/web/web_reachability.h"
#include "platform/web/web_system_preferences.h"
#include "platform/web/web_test_hooks.h"
#include "platform/web/web_url_opener.h"

namespace {

// The "level" number of the address's query: 0 for "?sample", -1 when absent or not a whole
// number from 1 up.
EM_JS(int, creasely_query_level, (), {
  var query = new URLSearchParams(window.location.search);
  if (query.has("sample")) return 0;
  var text = query.get("level");
  if (text === null) return -1;
  var n = parseInt(text, 10);
  if (n >= 1 && n <= 999999999 && String(n) === text) return n;
  console.warn("level: '" + text + "' is not a level number; opening level 1");
  return -1;
});

// The address's fragment when it is a level link, in memory the caller frees; null otherwise.
// Far longer than any link may be, it is cut, and the reader refuses it for its length. A link
// pasted into the address bar of the open page changes only the fragment: the page reloads
// to open it.
EM_JS(char*, creasely_level_link, (), {
  window.addEventListener("hashchange", function() {
    if (window.location.hash.indexOf("#play=") === 0) window.location.reload();
  });
  var hash = window.location.hash;
  if (hash.indexOf("#play=") !== 0) return 0;
  hash = hash.substring(0, 40000);
  var size = lengthBytesUTF8(hash) + 1;
  var text = _malloc(size);
  stringToUTF8(hash, text, size);
  return text;
});

std::string LevelLinkOfAddress() {
  char* text = creasely_level_link();
  if (!text) return {};
  std::string link(text);
  std::free(text);
  const levels::LevelLinkResult opened = levels::ReadLevelLink(link);
  if (!opened.ok()) {
    eng::LogError(opened.error);
    return {};
  }
  return link;
}

// The first frame in which a level takes presses: window.creaselyInteractiveMs, milliseconds
// since navigation, for the page's measurements; the music held back until now may come.
EM_JS(void, creasely_mark_interactive, (), {
  if (window.creaselyInteractiveMs === undefined) {
    window.creaselyInteractiveMs = performance.now();
    performance.mark("creasely-interactive");
  }
  if (Module.creaselyContent) Module.creaselyContent.release();
});

// Calls creasely_prepare_game_scene once the browser has had the chance to show the frame just
// drawn (a task after the animation frame).
EM_JS(void, creasely_after_frame_shown, (), {
  setTimeout(function() { _creasely_prepare_game_scene(); }, 0);
});

// A step of the start, as a performance mark ("creasely-" + name) for traces and the page's
// start figures (web/tests/measure.mjs prints them).
EM_JS(void, creasely_mark_start_step, (const char* name), {
  performance.mark("creasely-" + UTF8ToString(name));
});

// How much of the start-up bar the page's splash showed while it downloaded the game.
EM_JS(double, creasely_splash_progress, (), {
  var progress = window.creaselyProgress;
  return progress && progress.shown > 0 ? progress.shown : 0;
});

// Everything the page keeps while it lives; the browser ends the program by closing the page.
struct Page {
  eng::World world;
  std::unique_ptr<web::WebPreferences> preferences;
  web::WebReachability reachability;
  web::WebUrlOpener opener;
  web::WebHaptics haptics;
  web::WebContent content;
  bool interactive = false;
  bool gameSceneShown = false;
  bool preparedAhead = false;
  uint64_t contentSeen = 0;
  std::unique_ptr<app::ComposedGame> game;
  std::unique_ptr<web::WebPlatform> platform;
  std::unique_ptr<app::OutsideWake> wake;
  std::unique_ptr<eng::FrameDriver> driver;
  app::WebAccessibility accessibility;
};

// After each frame: the page's measurements learn when a level first takes presses, and music
// whose file was still on its way when it should have started starts once the file is there.
void AfterFrame(Page& page) {
  if (!page.preparedAhead && page.driver->framesPresented() > 0) {
    // The start-up screen is up and waits a moment before it loads the game scene: the
    // reading and decoding of the game scene's files is done in that wait, once the browser
    // has shown the frame, not after it.
    page.preparedAhead = true;
    page.world.PrepareSceneAhead(static_cast<int>(SCENE_INDEX::Gameplay));
    creasely_after_frame_shown();
  }
  if (!page.gameSceneShown && page.world.activeScene() == static_cast<int>(SCENE_INDEX::Gameplay)) {
    page.gameSceneShown = true;
    creasely_mark_start_step("game-scene");
  }
  if (!page.interactive) {
    const GameController* controller = page.world.FindObjectOfType<GameController>();
    if (controller && controller->IsCoroutineAllow() && !controller->IsPassed()) {
      page.interactive = true;
      creasely_mark_interactive();
    }
  }
  page.accessibility.AfterFrame(page.world);
  const uint64_t generation = page.content.Generation();
  if (generation != page.contentSeen) {
    page.contentSeen = generation;
    MusicManager* music = page.world.FindObjectOfType<MusicManager>();
    if (music && music->IsMusicEnabled() && music->SourceClipPath().empty()) music->PlayMusic(music->CurrentClipIndex());
    // A language's fonts are fetched when it is chosen; the page redraws with them.
    if (PlayerOptions::TakeFontsWhenHere()) page.driver->DrawNow();
  }
}

Page& ThePage() {
  static Page page;  // outlives main: the browser calls the frame after main returns
  return page;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void creasely_prepare_game_scene() {
  ThePage().world.RunPreparationAheadHere(static_cast<int>(SCENE_INDEX::Gameplay));
  creasely_mark_start_step("game-scene-read");
}

int main() {
  creasely_mark_start_step("main");
  Page& page = ThePage();
  eng::SetCurrentContentSource(&page.content);
  // The Latin cut comes with the first screen; another script's draws once it has arrived.
  eng::SetDefaultFontPath(std::string(web::kContentRoot) + "/fonts/latin.ttf");
  page.preferences = web::WebPreferences::Open();
  app::GameComposition composition;
  composition.world = &page.world;
  composition.preferences = page.preferences.get();
  composition.contentRoot = web::kContentRoot;
  composition.services = {&page.reachability, &page.opener, &page.haptics};
  composition.system.languages = web::BrowserLanguages();
  composition.system.reducedMotion = web::BrowserPrefersReducedMotion();
  const int asked = creasely_query_level();
  composition.levelLink = LevelLinkOfAddress();
  composition.sample = asked == 0;
  composition.wholeGame = asked < 0;
  if (asked > 0) composition.levelNumber = asked;
  composition.startupProgress = static_cast<float>(creasely_splash_progress());
  page.game = std::make_unique<app::ComposedGame>(app::ComposeGame(composition));
  if (!page.game->error.empty()) return 1;
  creasely_mark_start_step("composed");

  eng::PlatformConfig config;
  config.canvas = "#canvas";
  config.contentRoot = page.game->textureRoot;
  page.platform = web::WebPlatform::Open(config);
  if (!page.platform) return 1;
  page.wake = std::make_unique<app::OutsideWake>(composition.services, *page.platform);
  page.driver = std::make_unique<eng::FrameDriver>(page.world, *page.platform);
  page.platform->OpenAudio(eng::DefaultMixer());
  web::InstallTestHooks();
  page.accessibility.Install("#canvas");
  page.platform->StartLoop(*page.driver, [] { AfterFrame(ThePage()); });
  creasely_mark_start_step("loop-started");
  return 0;
}
