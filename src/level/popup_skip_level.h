// PopupSkipLevel: lets the player skip the level in play. Its confirm control calls
// ShowRewardAds, which skips at once: the level manager's NextLevel, exactly as after a win
// (the level left counts for the offers and the rating popup), then the popup closes. Its
// close control calls Close. A control of the game screen opens it.
//
//   PopupSkipLevel& skip = BuildPopupSkipLevel(canvas, textures);   // inactive until opened
//   skip.gameManager = gameManager;
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class GameObject;
}
namespace ui {
class Textures;
}

class GameManager;

class PopupSkipLevel : public eng::ComponentOf<PopupSkipLevel> {
 public:
  eng::Ref<GameManager> gameManager;

  void ShowRewardAds();
  void Close();

  void VisitRefs(eng::RefVisitor& visitor) override { visitor.Visit(gameManager); }

 private:
  void SkipLevel(int);
};

// The popup over its dim backdrop, its confirm and close controls bound.
PopupSkipLevel& BuildPopupSkipLevel(eng::GameObject& canvas, const ui::Textures& textures);
