// The game screen's top: the settings buttons, the hint and skip-level buttons, the level
// label and the progress bar.
#include "app/game_screen.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "level/daily_puzzle_control.h"
#include "level/hint_control.h"
#include "level/progress_bar_manager.h"
#include "locale/language.h"
#include "settings/ui_manager.h"

namespace app {
namespace {

// Anchors are fractions of the canvas with y pointing up, so offsets from the top edge are
// negative, as are those leading inwards from the right edge.
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kTopCentre{0.5f, 1.0f};
// The row's centre line: half a button below the safe margin, so the buttons' upper edges touch
// that margin.
constexpr float kRowY = -(ui::kSafeTop + ui::kTouchTarget * 0.5f);
constexpr float kStep = ui::kTouchTarget + ui::kGap;
constexpr float kFirstX = ui::kSideMargin + ui::kTouchTarget * 0.5f;
// Measured from the buttons' lower edge to the label's centre. The label is 110 high, so 66 leaves
// 11 free above it.
constexpr float kLabelY = kRowY - ui::kTouchTarget * 0.5f - 66.0f;
// From centre to centre: 118 less half the label (55) and half the bar (42) leaves 21 between
// them.
constexpr float kBarY = kLabelY - 118.0f;

// Placement goes by centres, so the button's x is the left edge plus half the width: 230 + 165 =
// 395, with the right edge at 560.
constexpr glm::vec2 kDailySize{330.0f, 130.0f};
constexpr float kDailyY = 400.0f;  // from the bottom: the shop button's height
// Right of the settings button (centre 120, diameter 160), with a finger's gap between.
constexpr float kDailyLeft = 230.0f;

constexpr float kDot = 30.0f;
// Dots 30 wide at a step of 40 leave 10 between neighbours.
constexpr float kDotStep = 40.0f;
constexpr float kBarHeight = 84.0f;
constexpr glm::vec2 kThumbnail{72.0f, 128.0f};  // a card standing out of the bar

eng::SpritePtr Sprite(const GameContent& content, const std::string& path) {
  // A picture that can't be had gives a null sprite, so the sprite fields filled from here may be
  // null.
  const std::string have = content.Have(path);
  return have.empty() ? nullptr : eng::MakeRectSprite(have, {1.0f, 1.0f}, path);
}

void BuildProgressBar(eng::GameObject& canvas, const GameContent& content, GameScreen& screen) {
  eng::GameObject& bar = ui::Child(canvas, "Progress Bar");
  const float dotsWidth = kDotStep * ProgressBarManager::BLOCK_LEVELS;
  // The 48 is a margin of 24 at each end, the same 24 used below to place the first dot and the
  // thumbnail; change them together. With 21 dots the dots alone take 840.
  const glm::vec2 size{dotsWidth + ui::kGap + kThumbnail.x + 48.0f, kBarHeight};
  ui::Place(bar, kTopCentre, {0.0f, kBarY}, size);
  ui::RoundedRect(bar, content, size, size.y * 0.5f, {1.0f, 1.0f, 1.0f, 0.72f});
  ProgressBarManager& manager = bar.AddComponent<ProgressBarManager>();
  manager.progressDotFill = Sprite(content, "ui/dot.png");
  manager.progressDotOutline = Sprite(content, "ui/dot_outline.png");
  // Offsets run from the bar's centre: go to the left edge, in by the margin, then half a step to
  // the middle of the first dot's cell.
  const float left = -size.x * 0.5f + 24.0f + kDotStep * 0.5f;
  for (int k = 0; k < ProgressBarManager::BLOCK_LEVELS; ++k) {
    eng::GameObject& dot = ui::Child(bar, "Dot " + std::to_string(k + 1));
    ui::Place(dot, {0.5f, 0.5f}, {left + kDotStep * static_cast<float>(k), 0.0f}, {kDot, kDot});
    eng::Image& image = ui::AddImage(dot, "", ui::kAccent, true);
    // The dots are only shown, so they must not catch presses.
    image.raycastTarget = false;
    // Pushed from left to right, so entry k is the dot named k + 1.
    manager.progressDots.push_back(image);
  }
  for (int theme = 1; theme <= 5; ++theme) {
    // Entry i belongs to theme i + 1, as theme 0 gets no thumbnail here. A missing picture is
    // still pushed, as null, to keep the later entries in place.
    manager.thumbnailSprites.push_back(
        Sprite(content, "themes/theme" + std::to_string(theme) + "_thumb.png"));
  }
  eng::GameObject& thumbnail = ui::Child(bar, "Thumbnail");
  ui::Place(thumbnail, {1.0f, 0.5f}, {-24.0f - kThumbnail.x * 0.5f, 0.0f}, kThumbnail);
  eng::Image& image = ui::AddImage(thumbnail, "", glm::vec4(1.0f), true);
  image.raycastTarget = false;
  manager.thumbnail = image;
  screen.progressBar = &manager;
}

}  // namespace

void BuildHud(eng::GameObject& canvas, const GameContent& content, GameScreen& screen) {
  UIManager& settings = canvas.AddComponent<UIManager>();
  screen.uiManager = &settings;
  // The three switches share the row from the left, one kStep apart, which leaves kGap between
  // their edges.
  settings.soundToggle =
      ui::RoundButton(canvas, "Sound Button", content, "sound_on", kTopLeft, {kFirstX, kRowY});
  settings.musicToggle =
      ui::RoundButton(canvas, "Music Button", content, "music_on", kTopLeft, {kFirstX + kStep, kRowY});
  settings.hapticToggle = ui::RoundButton(canvas, "Haptics Button", content, "vibration_on", kTopLeft,
                                          {kFirstX + 2.0f * kStep, kRowY});
  // Both pictures of each switch are handed over here, because the buttons themselves are built
  // with the "on" icon whatever has been saved.
  settings.soundEnable = Sprite(content, "ui/icons/sound_on.png");
  settings.soundDisable = Sprite(content, "ui/icons/sound_off.png");
  settings.musicEnable = Sprite(content, "ui/icons/music_on.png");
  settings.musicDisable = Sprite(content, "ui/icons/music_off.png");
  settings.hapticEnable = Sprite(content, "ui/icons/vibration_on.png");
  settings.hapticDisable = Sprite(content, "ui/icons/vibration_off.png");

  // Mirrors the left side: skip is outermost, and hint sits one step further in.
  eng::Button& skip = ui::RoundButton(canvas, "Skip Button", content, "skip", kTopRight, {-kFirstX, kRowY});
  screen.skipButton = &skip;
  eng::Button& hint =
      ui::RoundButton(canvas, "Hint Button", content, "hint", kTopRight, {-kFirstX - kStep, kRowY});
  screen.hintButton = &hint;
  // The control lives on the button's own object; WireScreen later gives it the game manager and
  // binds the press.
  screen.hint = &hint.gameObject().AddComponent<HintControl>();

  // The puzzle of the day at the bottom left beside the settings button, level with the shop button on the
  // right and clear of the music sidebar under both; its label shows the streak.
  eng::Button& daily = ui::PillButton(canvas, "Daily Button", content, "star", Tr(TextKey::DailyButton),
                                      {0.0f, 0.0f}, {kDailyLeft + kDailySize.x * 0.5f, kDailyY}, kDailySize);
  screen.dailyButton = &daily;
  screen.daily = &daily.gameObject().AddComponent<DailyPuzzleControl>();
  // Relies on PillButton naming its text child "Label"; a rename there has to be matched here.
  screen.dailyLabel = daily.gameObject().FindChild("Label")->GetComponent<eng::Text>();

  eng::GameObject& label = ui::Child(canvas, "Level Label");
  ui::Place(label, kTopCentre, {0.0f, kLabelY}, {900.0f, 110.0f});
  // Shows level 1 until the label is written again; WireScreen passes it to the game manager.
  screen.levelLabel = &ui::AddText(label, TrName(TextKey::LevelLabel, "1"), 92.0f, ui::kInk);

  BuildProgressBar(canvas, content, screen);
}

}  // namespace app
