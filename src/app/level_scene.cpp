/*
 * Turns a shipped level, a level file or a level link into a template in the world, then puts an
 * instance of it in play. Files and links are read into the same kind of result and share one
 * build step, while shipped levels come through the resource provider. A failed load gives null,
 * which callers must check before ShowLevel, since that takes a reference.
 */
#include "app/level_scene.h"

#include <optional>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "level/level_builder.h"
#include "level/level_file.h"
#include "level/level_library.h"
#include "level/level_link.h"

namespace app {

eng::GameObject* LoadShippedLevel(eng::World& world, const std::string& levelsDir, int levelNumber) {
  // Installed first, because LoadResource on the next line looks the level up through it.
  world.SetResourceProvider(levels::MakeLevelResourceProvider(levelsDir));
  return world.LoadResource(std::string(levels::kLevelResourcePrefix) + std::to_string(levelNumber));
}

namespace {

eng::GameObject* BuildLoaded(eng::World& world, const std::optional<levels::LevelFile>& level,
                             const std::string& error) {
  if (!level) {
    eng::LogError(error);
    return nullptr;
  }
  // Warnings do not stop a level from opening; only a missing level does.
  for (const std::string& warning : level->warnings) eng::LogWarning(warning);
  eng::GameObject& dashedLine = levels::BuildDashedLineTemplate(world);
  return &levels::BuildLevelTemplate(world, *level, "Lv", dashedLine);
}

}  // namespace

eng::GameObject* LoadLevelFile(eng::World& world, const std::string& path) {
  const levels::LevelLoadResult loaded = levels::LoadLevelFile(path);
  return BuildLoaded(world, loaded.level, loaded.error);
}

eng::GameObject* LoadLevelLink(eng::World& world, const std::string& link) {
  const levels::LevelLinkResult opened = levels::ReadLevelLink(link);
  return BuildLoaded(world, opened.level, opened.error);
}

eng::GameObject& ShowLevel(eng::World& world, eng::GameObject& levelTemplate) {
  eng::GameObject& level = world.Instantiate(levelTemplate);
  eng::GameObject* picture = level.FindChild(levels::kImageObjectName);
  if (!picture) return level;
  // Copied before the original is hidden, so that the copy does not start out hidden too.
  eng::GameObject& copy = world.Instantiate(*picture);
  picture->SetActive(false);
  if (auto* sprite = copy.GetComponent<eng::SpriteRenderer>()) {
    sprite->SetSortingLayer("Default");
    sprite->SetSortingOrder(sprite->sortingOrder() + 2);
  }
  return level;
}

}  // namespace app
