#include "level/popup_no_internet.h"

#include <string>

#include "common/ui_kit.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "locale/language.h"

eng::GameObject& BuildPopupNoInternet(eng::GameObject& canvas, const ui::Textures& textures,
                                      eng::Button*& close) {
  eng::GameObject& popup =
      ui::Popup(canvas, "Popup No Internet", textures, {900.0f, 600.0f}, Tr(TextKey::NoInternet));
  eng::GameObject& panel = ui::PanelOf(popup);
  eng::GameObject& icon = ui::Child(panel, "Icon");
  ui::Place(icon, {0.5f, 0.5f}, {0.0f, -10.0f}, {150.0f, 150.0f});
  const std::string wifi = textures.Icon("wifi_off");
  ui::AddImage(icon, wifi, wifi.empty() ? glm::vec4(0.0f) : ui::kSoftInk, true);
  ui::PopupBody(panel, Tr(TextKey::NoInternetBody), -470.0f, 820.0f);
  close = &ui::CloseButton(popup, textures);
  return popup;
}
