// The settings button (bottom left, across from the shop button) and the settings popup: the
// language list, calmer motion and the text size (settings/settings_popup.h), and the ways to
// the credits and the level editor, which WireScreen connects.
#include "app/game_screen.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "level/popup_rate.h"
#include "level/scene_index.h"
#include "locale/language.h"
#include "settings/player_options.h"
#include "settings/settings_popup.h"

namespace app {
namespace {

constexpr glm::vec4 kChoiceColor{0.93f, 0.93f, 0.95f, 1.0f};
// Three columns of 280 with two gaps of 20 make a grid 880 wide, which leaves 40 free on each side
// of the 960 panel. Widen a column or a gap only with that sum in mind.
constexpr glm::vec2 kPanelSize{960.0f, 1500.0f};
constexpr float kColumn = 280.0f;
constexpr float kChoiceHeight = 120.0f;
constexpr float kChoiceGap = 20.0f;

// Places a heading against the middle of the panel's top edge, so x counts from the centre line
// and y is negative going down. The defaults suit a centred heading over the whole grid; a label
// that shares its row with a control passes its own x, width and alignment.
eng::Text& SectionLabel(eng::GameObject& panel, const std::string& name, const std::string& text, float y,
                        float x = 0.0f, float width = 860.0f, eng::TextAlign align = eng::TextAlign::Center) {
  eng::GameObject& label = ui::Child(panel, name);
  ui::Place(label, {0.5f, 1.0f}, {x, y}, {width, 70.0f});
  return ui::AddText(label, text, 50.0f, ui::kSoftInk, align);
}

eng::Button& Choice(eng::GameObject& panel, const GameContent& content, const std::string& name,
                    const std::string& label, glm::vec2 position, float width = kColumn,
                    const std::string& icon = "") {
  eng::Button& button = ui::PillButton(panel, name, content, icon, label, {0.5f, 1.0f}, position,
                                       {width, kChoiceHeight}, kChoiceColor, ui::kInk);
  // A long name ("Português (Brasil)") takes two lines rather than a tiny one.
  if (eng::GameObject* text = button.gameObject().FindChild("Label")) {
    if (auto* t = text->GetComponent<eng::Text>()) t->wrap = true;
  }
  return button;
}

}  // namespace

// Has to run before BuildSettings, which attaches the opening listener only if it finds
// screen.settingsButton set.
void BuildSettingsButton(eng::GameObject& canvas, const GameContent& content, GameScreen& screen) {
  screen.settingsButton = &ui::RoundButton(canvas, "Settings Button", content, "settings", {0.0f, 0.0f},
                                           {120.0f, 400.0f}, 160.0f);
}

// Lays the popup out from top to bottom, each block's y worked out from the one above, while
// handing the SettingsPopup component pointers to the images and text of its controls. The
// listeners capture that component by reference, so they count on it living as long as the
// buttons.
void BuildSettings(eng::GameObject& canvas, const GameContent& content, GameScreen& screen) {
  eng::GameObject& popup =
      ui::Popup(canvas, "Popup Settings", content, kPanelSize, Tr(TextKey::SettingsTitle));
  eng::GameObject& panel = ui::PanelOf(popup);
  SettingsPopup& settings = popup.AddComponent<SettingsPopup>();
  settings.contentRoot = content.root();
  settings.startupSceneIndex = static_cast<int>(SCENE_INDEX::Splash);
  screen.settingsPopup = &settings;

  SectionLabel(panel, "Language Label", Tr(TextKey::LanguageLabel), -215.0f);
  const std::vector<LanguageInfo>& languages = AllLanguages();
  for (size_t i = 0; i < languages.size(); ++i) {
    // Columns run -1, 0, 1 and rows count down from 0: the fifth language (i = 4) gets column 0,
    // row 1, and so stands at (0, -470).
    const float column = static_cast<float>(i % 3) - 1.0f;
    const float row = static_cast<float>(i / 3);
    const glm::vec2 at{column * (kColumn + kChoiceGap), -330.0f - row * (kChoiceHeight + kChoiceGap)};
    const Language language = languages[i].language;
    eng::Button& choice =
        Choice(panel, content, std::string("Language ") + languages[i].code, languages[i].autonym, at);
    // Filled in the order of AllLanguages(), so entry i is the button of languages[i].
    settings.languageButtons.emplace_back(choice.gameObject().GetComponent<eng::Image>());
    choice.AddListener([&settings, language] { settings.ChooseLanguage(language); });
  }

  // Leaves room for four language rows: -330 - 4 * 140 - 20 = -910. That is twelve languages; a
  // thirteenth would start a row at -890, on top of this one.
  const float motionY = -330.0f - 4.0f * (kChoiceHeight + kChoiceGap) - 20.0f;
  SectionLabel(panel, "Motion Label", Tr(TextKey::CalmerMotion), motionY, -150.0f, 560.0f,
               eng::TextAlign::Left);
  eng::Button& motion = Choice(panel, content, "Motion Switch", Tr(TextKey::Off), {300.0f, motionY});
  settings.motionSwitch = motion.gameObject().GetComponent<eng::Image>();
  settings.motionLabel = motion.gameObject().FindChild("Label")->GetComponent<eng::Text>();
  motion.AddListener([&settings] { settings.ToggleMotion(); });

  const float sizeY = motionY - 170.0f;
  SectionLabel(panel, "Text Size Label", Tr(TextKey::TextSizeLabel), sizeY);
  for (size_t i = 0; i < std::size(PlayerOptions::TEXT_SIZES); ++i) {
    const int percent = PlayerOptions::TEXT_SIZES[i];
    // Taking 1 from the index puts the second size in the middle column, so a row of three is
    // centred.
    const glm::vec2 at{(static_cast<float>(i) - 1.0f) * (kColumn + kChoiceGap), sizeY - 120.0f};
    eng::Button& choice =
        Choice(panel, content, "Text Size " + std::to_string(percent), Tr(TextKey::Percent, percent), at);
    settings.textSizeButtons.emplace_back(choice.gameObject().GetComponent<eng::Image>());
    choice.AddListener([&settings, percent] { settings.ChooseTextSize(percent); });
  }

  // Below the choices, two ways out of the popup: the level editor and the credits.
  const float waysY = sizeY - 120.0f - 170.0f;
  // (3 * 280 + 20) / 2 = 430, and two of these with one gap between them give 880, the width of
  // the language grid. Their centres then lie at -225 and 225.
  constexpr float kWayWidth = (3.0f * kColumn + kChoiceGap) * 0.5f;  // two across the language grid
  screen.editorButton = &Choice(panel, content, "Editor Button", Tr(TextKey::EditorOpen),
                                {-(kWayWidth + kChoiceGap) * 0.5f, waysY}, kWayWidth, "palette");
  screen.creditsButton = &Choice(panel, content, "Credits Button", Tr(TextKey::CreditsTitle),
                                 {(kWayWidth + kChoiceGap) * 0.5f, waysY}, kWayWidth, "info");

  ui::CloseButton(popup, content).AddListener([&settings] { settings.Close(); });
  if (screen.settingsButton) screen.settingsButton->AddListener([&settings] { settings.Open(); });
  // Kept after the controls are registered, so a popup opened at once already has them all.
  if (SettingsPopup::TakeReopenRequest()) settings.Open();

  // Escape closes what is open: the popups, the shop and the offers by their close controls
  // (the key focus presses them); the rating popup, which has none, is put away unanswered.
  eng::World& world = canvas.world();
  // Reads screen.popupRate now, so the rating popup must be built earlier; otherwise the reference
  // is empty and the handler does nothing. The lambda keeps its own copy and looks the object up
  // at each press.
  eng::ObjectRef rating(screen.popupRate ? &screen.popupRate->gameObject() : nullptr);
  world.keyFocus().onEscape = [rating] {
    if (eng::GameObject* open = rating.get(); open && open->activeInHierarchy()) open->SetActive(false);
  };
}

}  // namespace app
