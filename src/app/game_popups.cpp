// The game screen's layers above the controls: the block panel of the end-of-level sequence,
// then the popups, each over its dim backdrop: skip level, rating, no internet, warning, credits. Each
// popup's layout and behaviour live together in its own file.
#include "app/game_screen.h"
#include "common/ui_kit.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "level/popup_no_internet.h"
#include "level/popup_rate.h"
#include "level/popup_skip_level.h"
#include "settings/popup_credits.h"
#include "settings/popup_warning.h"

namespace app {

void BuildPopups(eng::GameObject& canvas, const GameContent& content, GameScreen& screen) {
  // While the end-of-level sequence plays, presses land here: neither the controls nor the paper.
  eng::GameObject& block = ui::Child(canvas, "Block Panel");
  ui::Stretch(block);
  block.AddComponent<eng::Graphic>();
  block.SetActive(false);
  screen.blockPanel = &block;

  screen.popupSkipLevel = &BuildPopupSkipLevel(canvas, content);
  screen.popupRate = &BuildPopupRate(canvas, content);
  screen.popupNoInternet = &BuildPopupNoInternet(canvas, content, screen.noInternetClose);
  screen.popupWarning = &BuildPopupWarning(canvas, content);
  screen.popupCredits = &BuildPopupCredits(canvas, content, content.root());
}

}  // namespace app
