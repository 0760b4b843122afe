/*
 * Builds a warning dialog whose message starts empty and is filled in through SetWarningText;
 * closing only deactivates its object, so the same popup can be shown again.
 */
#include "settings/popup_warning.h"

#include "common/ui_kit.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "locale/language.h"

PopupWarning& BuildPopupWarning(eng::GameObject& canvas, const ui::Textures& textures) {
  eng::GameObject& popup =
      ui::Popup(canvas, "Popup Warning", textures, {900.0f, 560.0f}, Tr(TextKey::WarningTitle));
  eng::GameObject& panel = ui::PanelOf(popup);
  PopupWarning& warning = popup.AddComponent<PopupWarning>();
  warning.warningText = ui::PopupBody(panel, "", -250.0f, 800.0f);
  ui::PopupAction(panel, textures, "", Tr(TextKey::WarningOk)).AddListener([&warning] { warning.Close(); });
  ui::CloseButton(popup, textures).AddListener([&warning] { warning.Close(); });
  return warning;
}

void PopupWarning::SetWarningText(const std::string& text) {
  // The message is dropped silently when the label reference yields null.
  if (eng::Text* line = warningText.get()) line->text = text;
}

void PopupWarning::Close() {
  gameObject().SetActive(false);
}
