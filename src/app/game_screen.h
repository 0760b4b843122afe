// The game scene's screen, built in code. GameScreen is the one registry of the screen's parts;
// each popup and panel is built by the file that holds its behaviour (popup_rate.h,
// new_music_panel.h, ...), and the functions below put them on the canvas and join them. The
// scene (game_scene.h) calls these in order:
//
//   GameScreen screen;
//   BuildManagers(world, content, screen);       // "Game Manager" and the world objects
//   BuildHud(canvas, content, screen);           // settings, label, progress bar, hint, skip
//   BuildPopups(canvas, content, screen);        // block panel and every popup, on top
//   WireScreen(screen);                          // references and button bindings
//
// Canvas layout, portrait (1080 wide; 1920 high at 9:16, taller on longer phones):
//   top row, below the safe top margin: sound, music and haptics buttons on the left, the hint
//   and skip-level buttons on the right; under it the level label and the progress bar (21 dots
//   and the next theme's thumbnail); at the bottom the music sidebar and, above its right end,
//   the shop button, above its left end the settings button and the puzzle of the day; the paper
//   framed by the camera in the free area between them (LevelFraming); popups centred over a dim
//   backdrop. The level editor and the credits open from the settings popup.
#pragma once

#include <string>

#include "app/game_content.h"
#include "engine/ref.h"

namespace eng {
class Button;
class GameObject;
class ParticleBurst;
class Text;
class World;
}  // namespace eng

class DailyPuzzleControl;
namespace editor {
class EditorScreen;
}
class GameManager;
class HapticManager;
class HintControl;
class LevelFraming;
class MusicManager;
class MusicSidebar;
class PopupCredits;
class PopupRate;
class PopupSkipLevel;
class PopupWarning;
class SettingsPopup;
class ProgressBarManager;
class SoundManager;
class UIManager;

namespace app {

inline constexpr const char* kGameManagerName = "Game Manager";
inline constexpr const char* kCanvasName = "Canvas";
inline constexpr const char* kBackgroundName = "Background";

struct GameScreen {
  std::string contentRoot;              // the shipped content, which the puzzle of the day is made from
  eng::GameObject* managers = nullptr;  // "Game Manager"
  GameManager* gameManager = nullptr;
  LevelFraming* framing = nullptr;  // the camera on the level, clear of the controls
  SoundManager* soundManager = nullptr;
  HapticManager* hapticManager = nullptr;
  MusicManager* musicManager = nullptr;
  eng::GameObject* background = nullptr;  // the behind-world canvas of the theme background
  eng::ParticleBurst* confetti = nullptr;
  eng::GameObject* grayShadow = nullptr;  // the template

  eng::GameObject* canvas = nullptr;
  UIManager* uiManager = nullptr;
  eng::Text* levelLabel = nullptr;
  ProgressBarManager* progressBar = nullptr;
  eng::Button* hintButton = nullptr;
  HintControl* hint = nullptr;
  eng::Button* skipButton = nullptr;
  eng::Button* dailyButton = nullptr;
  DailyPuzzleControl* daily = nullptr;
  eng::Text* dailyLabel = nullptr;      // the daily button's label, which shows the streak
  eng::Button* editorButton = nullptr;  // in the settings popup: the level editor
  editor::EditorScreen* editor = nullptr;

  eng::GameObject* blockPanel = nullptr;
  PopupSkipLevel* popupSkipLevel = nullptr;
  PopupRate* popupRate = nullptr;
  eng::GameObject* popupNoInternet = nullptr;
  eng::Button* noInternetClose = nullptr;
  PopupWarning* popupWarning = nullptr;
  MusicSidebar* musicSidebar = nullptr;
  eng::Button* shopButton = nullptr;
  eng::Button* settingsButton = nullptr;
  SettingsPopup* settingsPopup = nullptr;
  eng::Button* creditsButton = nullptr;  // in the settings popup: the credits
  PopupCredits* popupCredits = nullptr;
};

void BuildManagers(eng::World& world, GameContent& content, GameScreen& screen);
void BuildHud(eng::GameObject& canvas, const GameContent& content, GameScreen& screen);
void BuildPopups(eng::GameObject& canvas, const GameContent& content, GameScreen& screen);
void WireScreen(GameScreen& screen);
// The settings button (with the controls, under the popups) and the settings popup (language,
// calmer motion, text size, and the buttons to the level editor and the credits), on top; the
// popup is built after the button.
void BuildSettingsButton(eng::GameObject& canvas, const GameContent& content, GameScreen& screen);
void BuildSettings(eng::GameObject& canvas, const GameContent& content, GameScreen& screen);
// The shop's part of the screen (shop_ui.h): the theme background under the world, the music
// sidebar and shop button, the shop dialog and the two offers, joined to the level manager.
void BuildShop(eng::World& world, const GameContent& content, GameScreen& screen);

}  // namespace app
