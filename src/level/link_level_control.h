// LinkLevelControl: the level a level link carried (level_link.h), opened over the game once its
// level manager has a level in play: played as a side level (GameManager::PlaySideLevel), so
// the player's own level comes back after it and the main levels' progress stays as it was. A
// link the reader refuses is logged with its reason and the game simply goes on.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

class GameManager;

class LinkLevelControl : public eng::ComponentOf<LinkLevelControl> {
 public:
  eng::Ref<GameManager> gameManager;
  std::string link;

  bool IsOpened() const { return _done; }
  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Update() override;

 private:
  bool _done = false;
  eng::ObjectRef _template;
};
