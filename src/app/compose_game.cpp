/*
 * Checks a composition, installs what it supplies as the current services, then builds the whole
 * game's scenes, a single level or the sample sheet. The ComposedGame that comes back keeps a copy
 * of the composition, from which its destructor knows what to take out again. The owns_ flag
 * passes along on a move, so that only one object uninstalls.
 */
#include "app/compose_game.h"

#include <filesystem>

#include "app/compose_services.h"
#include "app/game_scene.h"
#include "app/level_scene.h"
#include "app/sample_scene.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "host/haptics.h"
#include "host/open_url.h"
#include "host/reachability.h"

namespace app {
namespace {

// A path without a folder gives ".", so applying this twice turns "content/levels/7.json" into
// "content" and "7.json" into ".".
std::string Parent(const std::filesystem::path& path) {
  const std::filesystem::path parent = path.parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

void InstallServices(const HostServices& services) {
  host::SetCurrentReachability(services.reachability);
  host::SetCurrentUrlOpener(services.urlOpener);
  host::SetCurrentHaptics(services.haptics);
}

// What the composition lacks, named; "" when it has everything it needs.
std::string Missing(const GameComposition& c) {
  // Only the first gap in this order is named, even if several parts are absent.
  if (!c.world) return "the world";
  if (!c.preferences) return "the saved state";
  if (!c.services.reachability) return "the host's reachability service";
  if (!c.services.urlOpener) return "the host's address opener";
  if (!c.services.haptics) return "the host's haptics service";
  return "";
}

// Builds the scene; returns whether what was asked for opened, and where its textures are.
bool BuildScene(const GameComposition& c, std::string& textureRoot) {
  eng::World& world = *c.world;
  const std::string contentRoot = c.contentRoot.empty() ? std::string(".") : c.contentRoot;
  if (!c.sample) {
    eng::GameObject* level = nullptr;
    // A link takes precedence over a file, and a file over the shipped level number.
    if (!c.levelLink.empty()) {
      level = LoadLevelLink(world, c.levelLink);
      textureRoot = contentRoot;  // a link's texture paths name the shipped pictures
    } else if (!c.levelFile.empty()) {
      level = LoadLevelFile(world, c.levelFile);
      // Texture paths in a level file are relative to the folder above its levels folder.
      textureRoot = Parent(Parent(c.levelFile));
    } else {
      level =
          LoadShippedLevel(world, (std::filesystem::path(contentRoot) / "levels").string(), c.levelNumber);
      textureRoot = contentRoot;
    }
    if (level) {
      ShowLevel(world, *level);
      return true;
    }
    // Reached when the loader gave no level. The sample sheet takes its place, and textureRoot is
    // set again below because the failed attempt may have pointed it at another folder.
    eng::LogWarning("no level to open");
  }
  sample_scene::Build(world);
  textureRoot = contentRoot;
  // True only if the sheet was asked for, false when it replaces a level that did not open.
  return c.sample;
}

}  // namespace

ComposedGame ComposeGame(const GameComposition& composition) {
  ComposedGame game;
  // Nothing is installed yet at this point, so the object returned here has owns_ false and its
  // destructor changes nothing.
  if (const std::string missing = Missing(composition); !missing.empty()) {
    game.error = "the game cannot be composed without " + missing;
    eng::LogError(game.error);
    return game;
  }
  game.installed_ = composition;
  // Set before the first install, so that an exception further down still uninstalls through the
  // destructor.
  game.owns_ = true;
  eng::SetCurrentPreferences(composition.preferences);
  InstallServices(composition.services);
  // The language (and its fonts), calmer motion and the text size, before anything shows text.
  PlayerOptions::Apply(composition.contentRoot, composition.system);
  if (composition.startServices) {
    ServicesComposition services;
    services.configPath =
        composition.servicesConfig.empty()
            ? (std::filesystem::path(composition.contentRoot.empty() ? "." : composition.contentRoot) /
               "config" / "services.json")
                  .string()
            : composition.servicesConfig;
    services.dataDir = composition.dataDir;
    game.services_ = ComposeServices(*composition.world, services);
  }
  if (composition.wholeGame) {
    const std::string root = composition.contentRoot.empty() ? std::string(".") : composition.contentRoot;
    // Shared by the registered scenes and the returned object. The level file, the level number
    // and the sample flag play no part in this branch.
    auto content = std::make_shared<GameContent>(root);
    content->startupProgressShown = composition.startupProgress;
    content->levelLink = composition.levelLink;
    RegisterGameScenes(*composition.world, content);
    composition.world->LoadScene(0);
    game.content_ = content;
    game.textureRoot = root;
    game.levelOpened = true;
    return game;
  }
  game.levelOpened = BuildScene(composition, game.textureRoot);
  return game;
}

ComposedGame::ComposedGame(ComposedGame&& other) noexcept
    : error(std::move(other.error)),
      textureRoot(std::move(other.textureRoot)),
      levelOpened(other.levelOpened),
      installed_(std::move(other.installed_)),
      services_(std::move(other.services_)),
      content_(std::move(other.content_)),
      owns_(other.owns_) {
  // Both objects now hold the same service pointers, so without this the old one's destructor
  // would uninstall what the new one still uses.
  other.owns_ = false;
}

ComposedGame::~ComposedGame() {
  if (!owns_) return;
  // The outside services go first, while the host's services and the preferences are still
  // installed.
  services_.reset();
  const HostServices& s = installed_.services;
  // A service is removed only if it is still the current one; one that has been installed over it
  // since stays in place.
  if (s.reachability && &host::CurrentReachability() == s.reachability) host::SetCurrentReachability(nullptr);
  if (s.urlOpener && &host::CurrentUrlOpener() == s.urlOpener) host::SetCurrentUrlOpener(nullptr);
  if (s.haptics && &host::CurrentHaptics() == s.haptics) host::SetCurrentHaptics(nullptr);
  eng::SetCurrentPreferences(nullptr);
  PlayerOptions::Reset();
}

}  // namespace app
