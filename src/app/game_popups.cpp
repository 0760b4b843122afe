// The game screen's layers above the controls: the block panel of the end-of-level sequence,
// then the popups, each over its dim backdrop: skip level, rating, no internet, warning.
#include "app/game_screen.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "level/popup_rate.h"
#include "level/popup_skip_level.h"
#include "settings/popup_warning.h"

namespace app {
namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec2 kActionSize{560.0f, 150.0f};

// A line or two of text centred `y` below the panel's top.
eng::Text& Body(eng::GameObject& panel, const std::string& text, float y, float width) {
  eng::GameObject& body = ui::Child(panel, "Body");
  ui::Place(body, {0.5f, 1.0f}, {0.0f, y}, {width, 150.0f});
  return ui::AddText(body, text, 50.0f, ui::kSoftInk);
}

eng::Button& Action(eng::GameObject& panel, const GameContent& content, const std::string& icon, const std::string& label) {
  return ui::PillButton(panel, "Confirm", content, icon, label, kBottom, {0.0f, 70.0f + kActionSize.y * 0.5f}, kActionSize);
}

void BuildSkipPopup(eng::GameObject& canvas, const GameContent& content, GameScreen& screen) {
  eng::GameObject& popup = ui::Popup(canvas, "Popup Skip Level", content, {900.0f, 560.0f}, "Skip this level?");
  eng::GameObject& panel = ui::PanelOf(popup);
  Body(panel, "Go straight on to the next level.", -210.0f, 780.0f);
  PopupSkipLevel& skip = popup.AddComponent<PopupSkipLevel>();
  screen.popupSkipLevel = &skip;
  screen.skipConfirm = &Action(panel, content, "skip", "Skip level");
  ui::CloseButton(popup, content).AddListener([&skip] { skip.Close(); });
}

void BuildRatePopup(eng::GameObject& canvas, const GameContent& content, GameScreen& screen) {
  eng::GameObject& popup = ui::Popup(canvas, "Popup Rate", content, {940.0f, 760.0f}, "Enjoying Creasely?");
  eng::GameObject& panel = ui::PanelOf(popup);
  Body(panel, "Tap a star to rate the game.", -190.0f, 820.0f);
  PopupRate& rate = popup.AddComponent<PopupRate>();
  const std::string fill = content.Icon("star");
  const std::string outline = content.Icon("star_outline");
  rate.starFill = fill.empty() ? nullptr : eng::MakeRectSprite(fill, {1.0f, 1.0f}, "star");
  rate.starOutline = outline.empty() ? nullptr : eng::MakeRectSprite(outline, {1.0f, 1.0f}, "star_outline");
  constexpr float kStar = 150.0f;
  for (int i = 1; i <= 5; ++i) {
    eng::GameObject& star = ui::Child(panel, "Star " + std::to_string(i));
    ui::Place(star, kCentre, {(static_cast<float>(i) - 3.0f) * (kStar + 14.0f), -20.0f}, {kStar, kStar});
    eng::Image& image = ui::AddImage(star, "", ui::kStarColor, true);
    image.sprite = rate.starFill;
    rate.stars.push_back(image);
    star.AddComponent<eng::Button>().AddListener([&rate, i] { rate.SetStar(i); });
  }
  screen.popupRate = &rate;
  screen.rateConfirm = &Action(panel, content, "", "Rate");
  screen.rateConfirm->AddListener([&rate] { rate.Rate(); });
}

void BuildNoInternetPopup(eng::GameObject& canvas, const GameContent& content, GameScreen& screen) {
  eng::GameObject& popup = ui::Popup(canvas, "Popup No Internet", content, {900.0f, 600.0f}, "No Internet!");
  eng::GameObject& panel = ui::PanelOf(popup);
  eng::GameObject& icon = ui::Child(panel, "Icon");
  ui::Place(icon, kCentre, {0.0f, -10.0f}, {150.0f, 150.0f});
  const std::string wifi = content.Icon("wifi_off");
  ui::AddImage(icon, wifi, wifi.empty() ? glm::vec4(0.0f) : ui::kSoftInk, true);
  Body(panel, "Check your connection: the game\ngoes on as soon as you are back.", -470.0f, 820.0f);
  screen.popupNoInternet = &popup;
}

void BuildWarningPopup(eng::GameObject& canvas, const GameContent& content, GameScreen& screen) {
  eng::GameObject& popup = ui::Popup(canvas, "Popup Warning", content, {900.0f, 560.0f}, "Sorry");
  eng::GameObject& panel = ui::PanelOf(popup);
  PopupWarning& warning = popup.AddComponent<PopupWarning>();
  warning.warningText = Body(panel, "", -200.0f, 800.0f);
  Action(panel, content, "", "OK").AddListener([&warning] { warning.Close(); });
  ui::CloseButton(popup, content).AddListener([&warning] { warning.Close(); });
  screen.popupWarning = &warning;
}

}  // namespace

void BuildPopups(eng::GameObject& canvas, const GameContent& content, GameScreen& screen) {
  // While the end-of-level sequence plays, presses land here: neither the controls nor the paper.
  eng::GameObject& block = ui::Child(canvas, "Block Panel");
  ui::Stretch(block);
  block.AddComponent<eng::Graphic>();
  block.SetActive(false);
  screen.blockPanel = &block;

  BuildSkipPopup(canvas, content, screen);
  BuildRatePopup(canvas, content, screen);
  BuildNoInternetPopup(canvas, content, screen);
  BuildWarningPopup(canvas, content, screen);
  BuildCreditsPopup(canvas, content, screen);
}

}  // namespace app
