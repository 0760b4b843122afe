#include "app/level_scene.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "level/level_builder.h"
#include "level/level_file.h"
#include "level/level_library.h"

namespace app {

eng::GameObject* LoadShippedLevel(eng::World& world, const std::string& levelsDir, int levelNumber) {
  world.SetResourceProvider(levels::MakeLevelResourceProvider(levelsDir));
  return world.LoadResource(std::string(levels::kLevelResourcePrefix) + std::to_string(levelNumber));
}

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

eng::GameObject& ShowLevel(eng::World& world, eng::GameObject& levelTemplate) {
  eng::GameObject& level = world.Instantiate(levelTemplate);
  eng::GameObject* picture = level.FindChild(levels::kImageObjectName);
  if (!picture) return level;
  eng::GameObject& copy = world.Instantiate(*picture);
  picture->SetActive(false);
  if (auto* sprite = copy.GetComponent<eng::SpriteRenderer>()) {
    sprite->SetSortingLayer("Default");
    sprite->SetSortingOrder(sprite->sortingOrder() + 2);
  }
  return level;
}

}  // namespace app
