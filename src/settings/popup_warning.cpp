#include "settings/popup_warning.h"

#include "engine/game_object.h"
#include "engine/text.h"

void PopupWarning::SetWarningText(const std::string& text) {
  if (eng::Text* line = warningText.get()) line->text = text;
}

void PopupWarning::Close() { gameObject().SetActive(false); }
