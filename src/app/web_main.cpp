// creasely in the browser: opens the canvas, composes the game with the web's services
// (localStorage store, reachability, new-tab opener) through app::ComposeGame, and hands the
// frame loop to the browser.
//
// The page (web/index.html) provides a canvas with the id "canvas". The packaged files sit in
// the module's file system: level files under /levels, pictures under /pictures (texture paths
// are relative to "/"). The address's query picks what is shown: "?level=N" opens level N of the
// packaged levels (default 1); "?sample" opens the built-in sample sheet, which also stands in
// when the level cannot be opened.
#include <memory>

#include <emscripten/emscripten.h>

#include "app/compose_game.h"
#include "engine/audio_mixer.h"
#include "engine/frame_driver.h"
#include "engine/world.h"
#include "platform/web/web_platform.h"
#include "platform/web/web_preferences.h"
#include "platform/web/web_reachability.h"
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

// Everything the page keeps while it lives; the browser ends the program by closing the page.
struct Page {
  eng::World world;
  std::unique_ptr<web::WebPreferences> preferences;
  web::WebReachability reachability;
  web::WebUrlOpener opener;
  std::unique_ptr<app::ComposedGame> game;
  std::unique_ptr<web::WebPlatform> platform;
  std::unique_ptr<eng::FrameDriver> driver;
};

}  // namespace

int main() {
  static Page page;  // outlives main: the browser calls the frame after main returns
  page.preferences = web::WebPreferences::Open();
  app::GameComposition composition;
  composition.world = &page.world;
  composition.preferences = page.preferences.get();
  composition.contentRoot = "/";
  composition.services = {&page.reachability, &page.opener, nullptr};
  const int asked = creasely_query_level();
  composition.sample = asked == 0;
  composition.levelNumber = asked < 0 ? 1 : asked;
  page.game = std::make_unique<app::ComposedGame>(app::ComposeGame(composition));

  eng::PlatformConfig config;
  config.canvas = "#canvas";
  config.contentRoot = page.game->textureRoot;
  page.platform = web::WebPlatform::Open(config);
  if (!page.platform) return 1;
  page.driver = std::make_unique<eng::FrameDriver>(page.world, *page.platform);
  page.platform->OpenAudio(eng::DefaultMixer());
  web::InstallTestHooks();
  page.platform->StartLoop(*page.driver);
  return 0;
}
