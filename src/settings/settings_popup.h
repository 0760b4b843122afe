// SettingsPopup: the player's own settings, opened by the settings button: the language list,
// the calmer-motion switch and the three text sizes, then the ways to the level editor and the
// credits (joined by the game screen, app/game_scene.cpp). Each choice is saved at once
// (player_options.h). A new text size or motion shows from the next frame; a new language
// goes through the start-up scene, which builds the game scene anew in it (every text on the
// screen is written when the screen is built), and the popup opens again in the new language.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "locale/language.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class SettingsPopup : public eng::ComponentOf<SettingsPopup> {
 public:
  std::vector<eng::Ref<eng::Image>> languageButtons;  // AllLanguages() order
  std::vector<eng::Ref<eng::Image>> textSizeButtons;  // PlayerOptions::TEXT_SIZES order
  eng::Ref<eng::Image> motionSwitch;
  eng::Ref<eng::Text> motionLabel;  // "On" / "Off"
  std::string contentRoot;          // where the languages' fonts lie (under fonts/)
  int startupSceneIndex = 0;        // loaded after a new language; it builds the game scene anew

  void Open();
  void Close();
  void ChooseLanguage(Language language);
  void ToggleMotion();
  void ChooseTextSize(int percent);
  bool IsOpen() const;

  // Whether a language was just chosen: the rebuilt screen opens its settings popup (once).
  static bool TakeReopenRequest();

  void VisitRefs(eng::RefVisitor& visitor) override {
    for (auto& r : languageButtons) visitor.Visit(r);
    for (auto& r : textSizeButtons) visitor.Visit(r);
    visitor.Visit(motionSwitch);
    visitor.Visit(motionLabel);
  }

 private:
  void ShowChoices();
};
