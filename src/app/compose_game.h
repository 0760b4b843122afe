// The one composition of the game: every entry point (the desktop window, the web page, the
// headless run, screenshot runs) builds its world through ComposeGame, so the game is the same
// on every platform and only the platform around it differs.
//
//   eng::World world;
//   app::GameComposition composition;
//   composition.world = &world;
//   composition.preferences = store.get();
//   composition.contentRoot = "content";            // levels in content/levels
//   composition.services = {&reachability, &opener, &haptics};  // what this host provides
//   app::ComposedGame game = app::ComposeGame(composition);
//   if (!game.error.empty()) return 1;              // something required was missing (logged)
//   // open the platform with game.textureRoot, run frames; `game` uninstalls on destruction
//
// What it does, in order: the saved state becomes the game's one store (eng::CurrentPreferences,
// which SaveLoadManager reads and writes); the host's services are installed; the outside services are
// started from their configuration (compose_services.h: the ad facade, GameServices and the analytics facade,
// kept across scene loads); the scene is built (scene building lives in its own files: game_scene.h for the
// whole game, level_scene.h and sample_scene.h for one level or the sample sheet). The result says where the
// textures of what was built are found and whether what was asked for could be opened.
#pragma once

#include <memory>
#include <string>

#include "settings/player_options.h"

namespace eng {
class Preferences;
class World;
}  // namespace eng

namespace host {
class Haptics;
class Reachability;
class UrlOpener;
}  // namespace host

namespace app {

class ComposedServices;

// The outside services a host provides, every one of them: a host without the real thing hands in
// a stand-in of src/services/ on purpose (RecordingHaptics on a machine without a motor). A null
// one is an error at composition, never a silent stand-in.
struct HostServices {
  host::Reachability* reachability = nullptr;
  host::UrlOpener* urlOpener = nullptr;
  host::Haptics* haptics = nullptr;
};

struct GameComposition {
  eng::World* world = nullptr;              // required
  eng::Preferences* preferences = nullptr;  // the saved state; required
  std::string contentRoot;                  // shipped levels in <contentRoot>/levels; "" = "."
  HostServices services;
  // The whole game: the start-up scene, which loads the game scene resuming the saved level.
  // Off: the single level below (a file or a shipped number) or the sample sheet.
  bool wholeGame = false;
  std::string levelFile;  // an author's level file to open instead; "" = none
  std::string levelLink;  // or a level link (level/level_link.h); "" = none;
                          // with wholeGame, played over the saved level
  int levelNumber = 1;    // the shipped level opened when there is no file
  bool sample = false;    // the built-in sample sheet instead of a level
  // The share (0..1) of the start-up screen's progress bar that the host's own loading screen
  // has already shown: the game's bar carries on from it rather than starting empty.
  float startupProgress = 0.0f;
  // The outside services (ads, analytics, attribution, push messaging, the social client), as
  // compose_services.h makes them: their configuration file ("" = <contentRoot>/config/
  // services.json) and the data directory their records go to ("" = the log only).
  bool startServices = true;
  std::string servicesConfig;
  std::string dataDir;
  // The system's languages and motion preference, which the player's settings follow until
  // they choose (player_options.h); no languages: the desktop's locale variables.
  SystemPreferences system;
};

// What ComposeGame installed, uninstalled on destruction (so it must die before the world and
// the services it was given). Move-only.
class ComposedGame {
 public:
  ComposedGame() = default;
  ~ComposedGame();
  ComposedGame(ComposedGame&& other) noexcept;
  ComposedGame& operator=(ComposedGame&&) = delete;
  ComposedGame(const ComposedGame&) = delete;

  // Why nothing was composed: a required part of the composition (the world, the saved state,
  // a host service) is missing; "" when the game was composed.
  std::string error;
  std::string textureRoot;   // where the renderer looks up the scene's texture paths
  bool levelOpened = false;  // false: the level asked for could not be opened (the reason was
                             // logged) and the sample sheet stands in

 private:
  friend ComposedGame ComposeGame(const GameComposition& composition);
  GameComposition installed_;
  std::unique_ptr<ComposedServices> services_;
  std::shared_ptr<void> content_;  // what the whole game's scenes read from
  bool owns_ = false;
};

ComposedGame ComposeGame(const GameComposition& composition);

}  // namespace app
