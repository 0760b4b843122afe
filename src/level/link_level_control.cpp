#include "level/link_level_control.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "level/game_manager.h"
#include "level/level_builder.h"
#include "level/level_link.h"
#include "locale/language.h"

void LinkLevelControl::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(gameManager);
  visitor.Visit(_template);
}

void LinkLevelControl::Update() {
  GameManager* manager = gameManager.get();
  // Once the level manager has built the saved level, the link's takes its place.
  if (_done || !manager || !manager->Controller()) return;
  _done = true;
  const levels::LevelLinkResult opened = levels::ReadLevelLink(link);
  if (!opened.ok()) {
    eng::LogError(opened.error);
    return;
  }
  for (const std::string& warning : opened.level->warnings) eng::LogWarning(warning);
  eng::GameObject& dash = levels::BuildDashedLineTemplate(world());
  eng::GameObject& levelTemplate = levels::BuildLevelTemplate(world(), *opened.level, "Shared", dash);
  _template = levelTemplate;
  manager->PlaySideLevel(levelTemplate, Tr(TextKey::LinkLevelLabel), nullptr);
}
