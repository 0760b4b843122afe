#include "level/popup_skip_level.h"

#include "common/ui_kit.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "level/game_manager.h"
#include "locale/language.h"

PopupSkipLevel& BuildPopupSkipLevel(eng::GameObject& canvas, const ui::Textures& textures) {
  eng::GameObject& popup =
      ui::Popup(canvas, "Popup Skip Level", textures, {900.0f, 560.0f}, Tr(TextKey::SkipTitle));
  eng::GameObject& panel = ui::PanelOf(popup);
  ui::PopupBody(panel, Tr(TextKey::SkipBody), -250.0f, 780.0f);
  PopupSkipLevel& skip = popup.AddComponent<PopupSkipLevel>();
  ui::PopupAction(panel, textures, "skip", Tr(TextKey::SkipAction)).AddListener([&skip] {
    skip.ShowRewardAds();
  });
  ui::CloseButton(popup, textures).AddListener([&skip] { skip.Close(); });
  return skip;
}

void PopupSkipLevel::ShowRewardAds() {
  SkipLevel(0);
}

void PopupSkipLevel::SkipLevel(int) {
  if (GameManager* manager = gameManager.get()) manager->NextLevel();
  gameObject().SetActive(false);
}

void PopupSkipLevel::Close() {
  gameObject().SetActive(false);
}
