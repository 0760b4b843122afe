// creasely in the browser: builds the world, installs the web services (localStorage store,
// reachability, new-tab opener, Web Audio) and hands the frame loop to the browser.
//
// The page (web/index.html) provides a canvas with the id "canvas". The packaged files sit in
// the module's file system: level files under /levels. The address's query picks what is shown:
// "?level=N" opens level N of the packaged levels (default 1); "?sample" opens the built-in
// sample sheet, which also stands in when the level cannot be opened.
#include <memory>
#include <string>

#include <emscripten/emscripten.h>

#include "app/sample_scene.h"
#include "engine/log.h"
#include "engine/world.h"
#include "level/level_resources.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_platform.h"
#include "platform/web/web_preferences.h"
#include "platform/web/web_reachability.h"
#include "platform/web/web_test_hooks.h"
#include "platform/web/web_url_opener.h"

namespace {

const char* const kCanvas = "#canvas";
const char* const kLevelsDir = "/levels";
// Texture paths in a level file are relative to the folder above its levels folder.
const char* const kContentRoot = "/";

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

void BuildScene(eng::World& world) {
  const int asked = creasely_query_level();
  if (asked != 0) {
    const int level = asked < 0 ? 1 : asked;
    world.SetResourceProvider(levels::MakeLevelResourceProvider(kLevelsDir));
    if (eng::GameObject* lv = world.LoadResource(std::string(levels::kLevelResourcePrefix) + std::to_string(level))) {
      world.Instantiate(*lv);
      return;
    }
    eng::LogWarning("level " + std::to_string(level) + " cannot be opened: showing the sample sheet");
  }
  sample_scene::Build(world);
}

// Everything the page keeps while it lives; the browser ends the program by closing the page.
struct Game {
  eng::World world;
  std::unique_ptr<web::WebPreferences> preferences;
  web::WebReachability reachability;
  web::WebUrlOpener opener;
  std::unique_ptr<web::WebPlatform> platform;
};

}  // namespace

int main() {
  static Game game;  // outlives main: the browser calls the frame after main returns
  game.preferences = web::WebPreferences::Open();
  game.world.SetPreferences(game.preferences.get());
  eng::SetCurrentPreferences(game.preferences.get());
  host::SetCurrentReachability(&game.reachability);
  host::SetCurrentUrlOpener(&game.opener);
  game.platform = web::WebPlatform::Create(game.world, kCanvas, kContentRoot);
  if (!game.platform) return 1;
  BuildScene(game.world);
  web::StartAudioOnFirstGesture();
  web::InstallTestHooks();
  game.platform->Start();
  return 0;
}
