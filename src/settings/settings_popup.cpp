/*
 * Handles the player's choices by saving each through PlayerOptions, applying it, and repainting
 * the buttons from the options now in force. A language choice takes another path: it sets a flag
 * outside the component and requests the start-up scene, because this popup does not survive the
 * rebuild. The new screen collects that flag through TakeReopenRequest.
 */
#include "settings/settings_popup.h"

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/world.h"
#include "settings/player_options.h"

namespace {
// The choice in use stands out in the accent colour; the others are soft.
constexpr glm::vec4 kChosen{0.98f, 0.55f, 0.32f, 1.0f};
constexpr glm::vec4 kOther{0.93f, 0.93f, 0.95f, 1.0f};

// A language chosen while the popup was open: the rebuilt screen opens it again.
bool g_reopenAfterRebuild = false;

// Colours the button and the Text on its child named "Label", so the caption stays readable on
// either background. A missing image, child or text is skipped.
void Paint(const eng::Ref<eng::Image>& image, bool chosen) {
  if (eng::Image* i = image.get()) i->color = chosen ? kChosen : kOther;
  if (eng::Image* i = image.get()) {
    if (eng::GameObject* label = i->gameObject().FindChild("Label")) {
      if (auto* text = label->GetComponent<eng::Text>()) {
        text->color = chosen ? glm::vec4(1.0f) : glm::vec4(0.17f, 0.18f, 0.24f, 1.0f);
      }
    }
  }
}
}  // namespace

// Reads and clears the flag together, so a second call returns false until another language is
// chosen.
bool SettingsPopup::TakeReopenRequest() {
  const bool reopen = g_reopenAfterRebuild;
  g_reopenAfterRebuild = false;
  return reopen;
}

void SettingsPopup::Open() {
  // Repainting comes first, so the popup appears with the options as they are now.
  ShowChoices();
  gameObject().SetActive(true);
}

void SettingsPopup::Close() {
  gameObject().SetActive(false);
}

bool SettingsPopup::IsOpen() const {
  return gameObject().activeSelf();
}

void SettingsPopup::ChooseLanguage(Language language) {
  // Choosing the language already in use must not cost a scene reload.
  if (language == CurrentLanguage()) return;
  PlayerOptions::SaveLanguage(language);
  PlayerOptions::UseLanguage(contentRoot, language);
  eng::LogInfo(std::string("language: ") + InfoOf(language).code);
  g_reopenAfterRebuild = true;
  // Through the start-up scene, in a later frame: this button's own scene goes with it.
  world().LoadSceneAsync(startupSceneIndex);
}

void SettingsPopup::ToggleMotion() {
  const bool on = !PlayerOptions::ReduceMotion();
  PlayerOptions::SaveReduceMotion(on);
  PlayerOptions::UseReduceMotion(on);
  ShowChoices();
}

void SettingsPopup::ChooseTextSize(int percent) {
  PlayerOptions::SaveTextSize(percent);
  PlayerOptions::UseTextSize(percent);
  ShowChoices();
}

void SettingsPopup::ShowChoices() {
  const std::vector<LanguageInfo>& languages = AllLanguages();
  // Buttons and languages are matched by position; the double bound keeps a longer list on either
  // side from being read past the other's end.
  for (size_t i = 0; i < languageButtons.size() && i < languages.size(); ++i) {
    Paint(languageButtons[i], languages[i].language == CurrentLanguage());
  }
  const float scale = PlayerOptions::TextScale();
  for (size_t i = 0; i < textSizeButtons.size() && i < std::size(PlayerOptions::TEXT_SIZES); ++i) {
    // TEXT_SIZES holds percentages while TextScale is a factor, hence the 100: a scale of 1.25
    // matches an entry of 125.
    Paint(textSizeButtons[i], static_cast<float>(PlayerOptions::TEXT_SIZES[i]) == scale * 100.0f);
  }
  Paint(motionSwitch, PlayerOptions::ReduceMotion());
  if (eng::Text* label = motionLabel.get())
    label->text = Tr(PlayerOptions::ReduceMotion() ? TextKey::On : TextKey::Off);
}
