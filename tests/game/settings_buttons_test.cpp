// The settings buttons, the haptics switch and the warning popup, through the real components
// on a "Game Manager" object and real taps on the buttons.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio_mixer.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "host/haptics.h"
#include "services/recording_haptics.h"
#include "settings/haptic_manager.h"
#include "settings/music_manager.h"
#include "settings/popup_warning.h"
#include "settings/sound_manager.h"
#include "settings/ui_manager.h"

namespace {

using host::HapticPattern;

// Every sample has the same value, so any sample of the mix tells how loud the clip is. 4800
// samples are far more than the 16 frames that Heard mixes at a time.
eng::AudioClipPtr Level(float value) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->channels = 1;
  clip->samples.assign(4800, value);
  return clip;
}

constexpr float kFold = 0.125f;

class SettingsButtonsTest : public testing::Test {
 protected:
  // The store and the haptics service go in before Build adds the components that use them. The
  // mixer is shared by the whole process, so sounds left over from an earlier test are stopped
  // too.
  void SetUp() override {
    eng::SetCurrentPreferences(&prefs_);
    host::SetCurrentHaptics(&haptics_);
    eng::DefaultMixer().StopAll();
  }
  // Runs before the fixture's members are destroyed, so neither global pointer outlives the object
  // it refers to.
  void TearDown() override {
    eng::DefaultMixer().StopAll();
    host::SetCurrentHaptics(nullptr);
    eng::SetCurrentPreferences(nullptr);
  }

  // Builds a button with two images: the backdrop on the button object itself and the icon on a
  // child, which UIManager finds by its name. Only the child's image is meant to change with the
  // switch.
  eng::Button& AddButton(eng::GameObject& canvas, const char* name, float x) {
    eng::GameObject& object = world_.CreateObject(name, &canvas);
    auto& rect = object.AddComponent<eng::RectTransform>();
    // Both anchors at zero make the position below count from one corner of the canvas. With x at
    // 200, 540 and 880 and a width of 140, the buttons are 200 units apart, so a tap on one centre
    // cannot reach another.
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.anchoredPosition = {x, 1800.0f};
    rect.sizeDelta = {140.0f, 140.0f};
    object.AddComponent<eng::Image>();  // the round backdrop
    eng::GameObject& icon = world_.CreateObject(UIManager::ICON_OBJECT_NAME, &object);
    icon.AddComponent<eng::RectTransform>().sizeDelta = {96.0f, 96.0f};
    icon.AddComponent<eng::Image>();
    return object.AddComponent<eng::Button>();
  }

  // The game scene's settings as the scene wires them, started by one frame.
  void Build() {
    // The three managers share one object, which is handed to the UIManager below as its
    // gameManager.
    eng::GameObject& managers = world_.CreateObject("Game Manager");
    haptic_ = &managers.AddComponent<HapticManager>();
    sound_ = &managers.AddComponent<SoundManager>();
    sound_->foldSound = Level(kFold);
    music_ = &managers.AddComponent<MusicManager>();
    music_->clips = {""};  // no music file: the switch alone is checked here

    eng::GameObject& canvas = world_.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    ui_ = &canvas.AddComponent<UIManager>();
    ui_->hapticToggle = AddButton(canvas, "Haptics", 200.0f);
    ui_->musicToggle = AddButton(canvas, "Music", 540.0f);
    ui_->soundToggle = AddButton(canvas, "Sound", 880.0f);
    // The listeners call the UIManager and not the managers, so a tap covers the icon change as
    // well as the switch.
    ui_->hapticToggle->AddListener([this] { ui_->HapticToggle(); });
    ui_->musicToggle->AddListener([this] { ui_->MusicToggle(); });
    ui_->soundToggle->AddListener([this] { ui_->SoundToggle(); });
    // Each sprite has its own texture path, and that path is what Icon returns to the tests.
    ui_->hapticEnable = eng::MakeRectSprite("ui/icons/vibration_on.png", {1, 1});
    ui_->hapticDisable = eng::MakeRectSprite("ui/icons/vibration_off.png", {1, 1});
    ui_->musicEnable = eng::MakeRectSprite("ui/icons/music_on.png", {1, 1});
    ui_->musicDisable = eng::MakeRectSprite("ui/icons/music_off.png", {1, 1});
    ui_->soundEnable = eng::MakeRectSprite("ui/icons/sound_on.png", {1, 1});
    ui_->soundDisable = eng::MakeRectSprite("ui/icons/sound_off.png", {1, 1});
    ui_->gameManager = managers;

    eng::GameObject& popup = world_.CreateObject("PopupWarning", &canvas);
    popup.AddComponent<eng::RectTransform>();
    auto& warning = popup.AddComponent<PopupWarning>();
    eng::GameObject& line = world_.CreateObject("Text", &popup);
    line.AddComponent<eng::RectTransform>();
    warning.warningText = line.AddComponent<eng::Text>();
    // Hidden once it is wired, so the popup test starts from a closed popup and has to see it
    // opened.
    popup.SetActive(false);
    ui_->popupWarning = warning;
    // The saved switches are taken up during this frame, so a test that wants other values must
    // store them before it calls Build.
    world_.Frame(1.0 / 60.0);
  }

  // A real tap on a button: press and release over its centre, then the frame that clicks.
  void Tap(const eng::Ref<eng::Button>& button) {
    const eng::Canvas& canvas = *world_.FindObjectOfType<eng::Canvas>();
    // The rectangle is in canvas units while the pointer works in screen positions, hence the
    // conversion.
    const glm::vec2 screen = world_.ui().CanvasToScreen(
        canvas, button->gameObject().GetComponent<eng::RectTransform>()->CanvasRect().center());
    world_.input().PointerDown(screen);
    world_.input().PointerUp(screen);
    // The listeners run inside this frame, so the effects of the tap can be checked as soon as Tap
    // returns.
    world_.Frame(1.0 / 60.0);
  }

  // Gives the texture path of the child icon, not of the backdrop.
  static std::string Icon(const eng::Ref<eng::Button>& button) {
    return UIManager::IconImage(*button)->texture();
  }
  static float Heard() {
    // Room for 16 frames of two interleaved channels. The first value is the first channel of the
    // first frame, which is enough because the test clips are constant.
    float out[2 * 16];
    eng::DefaultMixer().Mix(out, 16);
    return out[0];
  }

  eng::MemoryPreferences prefs_;
  services::RecordingHaptics haptics_;
  // Declared after the store and the haptics service, so it is destroyed before them.
  eng::World world_;
  // These four point at components owned by the world and stay null until Build has run.
  HapticManager* haptic_ = nullptr;
  SoundManager* sound_ = nullptr;
  MusicManager* music_ = nullptr;
  UIManager* ui_ = nullptr;
};

TEST_F(SettingsButtonsTest, IconsShowTheSavedSwitchesAtStart) {
  Build();
  EXPECT_EQ(Icon(ui_->hapticToggle), "ui/icons/vibration_on.png");
  EXPECT_EQ(Icon(ui_->musicToggle), "ui/icons/music_on.png");
  EXPECT_EQ(Icon(ui_->soundToggle), "ui/icons/sound_on.png");
  // The backdrop keeps its own look.
  const eng::Image* backdrop = ui_->hapticToggle->gameObject().GetComponent<eng::Image>();
  ASSERT_NE(backdrop, nullptr);
  // No sprite was ever given to the backdrop, so a sprite here would mean that the icon went to
  // the wrong image.
  EXPECT_EQ(backdrop->sprite, nullptr);
}

TEST_F(SettingsButtonsTest, AllSwitchesOffShowOffIconsAndSilenceHaptics) {
  // Stored before Build, because the managers and the icons take the saved values when they start.
  for (const char* key : {"HapticEnable", "MusicEnable", "SoundEnable"}) prefs_.SetInt(key, 0);
  Build();
  EXPECT_EQ(Icon(ui_->hapticToggle), "ui/icons/vibration_off.png");
  EXPECT_EQ(Icon(ui_->musicToggle), "ui/icons/music_off.png");
  EXPECT_EQ(Icon(ui_->soundToggle), "ui/icons/sound_off.png");
  // The saved switch has reached the haptics service itself, so the direct call below leaves
  // nothing in its record.
  EXPECT_FALSE(haptics_.IsActive());
  haptic_->HapticSuccess();
  EXPECT_TRUE(haptics_.played().empty());
}

TEST_F(SettingsButtonsTest, MusicButtonTurnsTheIconThenTheSwitchAndGivesOneLightImpact) {
  Build();
  Tap(ui_->musicToggle);
  EXPECT_EQ(Icon(ui_->musicToggle), "ui/icons/music_off.png");
  EXPECT_FALSE(music_->IsMusicEnabled());
  // The fallback of -1 tells a key that was never saved from a saved 0.
  EXPECT_EQ(prefs_.GetInt("MusicEnable", -1), 0);
  EXPECT_EQ(haptics_.played(), (std::vector<HapticPattern>{HapticPattern::LightImpact}));
}

TEST_F(SettingsButtonsTest, SoundButtonOnPlaysOneFoldAndOneLightImpact) {
  // Starts from off so that the first tap turns sound on, the direction in which a fold is heard.
  prefs_.SetInt("SoundEnable", 0);
  Build();
  Tap(ui_->soundToggle);
  EXPECT_EQ(Icon(ui_->soundToggle), "ui/icons/sound_on.png");
  EXPECT_TRUE(sound_->IsSoundEnabled());
  EXPECT_EQ(prefs_.GetInt("SoundEnable", -1), 1);
  // A fold played twice would overlap itself and give 0.25 instead of 0.125.
  EXPECT_FLOAT_EQ(Heard(), kFold);
  EXPECT_EQ(haptics_.played(), (std::vector<HapticPattern>{HapticPattern::LightImpact}));

  // Off again: silent, still acknowledged.
  eng::DefaultMixer().StopAll();
  haptics_.Clear();
  Tap(ui_->soundToggle);
  EXPECT_EQ(Icon(ui_->soundToggle), "ui/icons/sound_off.png");
  EXPECT_FLOAT_EQ(Heard(), 0.0f);
  EXPECT_EQ(haptics_.played().size(), 1u);
}

TEST_F(SettingsButtonsTest, HapticsButtonGivesOneImpactOnlyWhenTurningOn) {
  Build();
  Tap(ui_->hapticToggle);  // off: the switch goes off before the acknowledgement
  EXPECT_EQ(Icon(ui_->hapticToggle), "ui/icons/vibration_off.png");
  EXPECT_FALSE(haptics_.IsActive());
  EXPECT_EQ(prefs_.GetInt("HapticEnable", -1), 0);
  EXPECT_TRUE(haptics_.played().empty());

  Tap(ui_->hapticToggle);  // on: exactly one light impact
  EXPECT_EQ(Icon(ui_->hapticToggle), "ui/icons/vibration_on.png");
  EXPECT_TRUE(haptics_.IsActive());
  EXPECT_EQ(prefs_.GetInt("HapticEnable", -1), 1);
  EXPECT_EQ(haptics_.played(), (std::vector<HapticPattern>{HapticPattern::LightImpact}));
}

// The calls as plain functions: g++ 12's UBSan reports a call through a pointer to member made
// from a test body as a member access through a bad vptr.
struct PatternCase {
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*call)(HapticManager&);
  HapticPattern pattern;
};

TEST_F(SettingsButtonsTest, EachHapticCallAsksForItsPattern) {
  Build();
  // HapticSuccess is expected to ask for the Warning pattern, so the expected value cannot be read
  // off the method name in every row.
  const PatternCase cases[] = {{[](HapticManager& h) { h.HapticLight(); }, HapticPattern::LightImpact},
                               {[](HapticManager& h) { h.HapticMedium(); }, HapticPattern::MediumImpact},
                               {[](HapticManager& h) { h.HapticFailure(); }, HapticPattern::Failure},
                               {[](HapticManager& h) { h.HapticSuccess(); }, HapticPattern::Warning}};
  for (const PatternCase& c : cases) {
    // Emptied before each call, so the comparison sees one pattern and not those of earlier rows.
    haptics_.Clear();
    c.call(*haptic_);
    EXPECT_EQ(haptics_.played(), (std::vector<HapticPattern>{c.pattern}));
  }
}

// A store and a haptics service that write one shared log, so the order of a button's effects
// can be read: the icon (looked at when the switch is saved), the save, the impact.
class OrderLog {
 public:
  std::vector<std::string> events;
  // Empty until the test sets it, and calling an empty std::function throws, so no integer may be
  // saved through the logging store before then.
  std::function<std::string()> icons;  // the three icons as the screen shows them now
};

class LoggingPreferences final : public eng::Preferences {
 public:
  explicit LoggingPreferences(OrderLog& log) : log_(log) {}
  // Reads are not logged, since only the order of effects matters here.
  int32_t GetInt(std::string_view key, int32_t d) const override { return store_.GetInt(key, d); }
  void SetInt(std::string_view key, int32_t value) override {
    // The entry is made before the value is stored and looks at the icons at that moment. An icon
    // that changed only after the save would therefore show its old digit.
    log_.events.push_back("save " + std::string(key) + "=" + std::to_string(value) + " icons " +
                          log_.icons());
    store_.SetInt(key, value);
  }
  std::string GetString(std::string_view key, std::string_view d) const override {
    return store_.GetString(key, d);
  }
  void SetString(std::string_view key, std::string_view value) override { store_.SetString(key, value); }
  bool HasKey(std::string_view key) const override { return store_.HasKey(key); }

 private:
  // Held by reference, so the log must be declared before the store and the service that write to
  // it.
  OrderLog& log_;
  eng::MemoryPreferences store_;
};

class LoggingHaptics final : public host::Haptics {
 public:
  explicit LoggingHaptics(OrderLog& log) : log_(log) {}
  void SetActive(bool active) override {
    active_ = active;
    // Logged on every call, even when the state does not change.
    log_.events.push_back(std::string("haptics ") + (active ? "on" : "off"));
  }
  bool IsActive() const override { return active_; }
  void Play(host::HapticPattern) override {
    // An inactive service drops the request, so turning haptics off ends without an impact entry.
    // The pattern itself is not recorded.
    if (active_) log_.events.push_back("impact");
  }

 private:
  OrderLog& log_;
  bool active_ = true;
};

TEST_F(SettingsButtonsTest, EachButtonFlipsItsIconFirstThenTheSwitchIsSavedThenTheImpact) {
  OrderLog log;
  LoggingPreferences prefs(log);
  LoggingHaptics haptics(log);
  // Replaces the fixture's own store and service before Build, so the components start with the
  // logging ones.
  eng::SetCurrentPreferences(&prefs);
  host::SetCurrentHaptics(&haptics);
  Build();
  log.icons = [this] {
    auto shown = [](const eng::Ref<eng::Button>& b) {
      // The underscore matters: "icons" and "vibration" both contain "on", so a search without it
      // would match every path.
      return Icon(b).find("_on") != std::string::npos ? '1' : '0';
    };
    return std::string{shown(ui_->hapticToggle), shown(ui_->musicToggle), shown(ui_->soundToggle)};
  };
  // Drops whatever starting up has logged, so the list holds only what the taps cause.
  log.events.clear();
  // The icons start at 111. Music off gives 101, sound off gives 100, haptics off gives 000 and
  // haptics on gives 100 again, and each save already shows the new digits.
  Tap(ui_->musicToggle);
  Tap(ui_->soundToggle);
  Tap(ui_->hapticToggle);
  Tap(ui_->hapticToggle);
  // Icons read haptics, music, sound. Playing a track records it too (CurrentTrackIndex and the
  // track statuses), after the switch.
  const std::vector<std::string> want = {"save MusicEnable=0 icons 101",
                                         "save CurrentTrackIndex=0 icons 101",
                                         "save Track0Status=2 icons 101",
                                         "impact",
                                         "save SoundEnable=0 icons 100",
                                         "impact",
                                         "haptics off",
                                         "save HapticEnable=0 icons 000",
                                         "haptics on",
                                         "save HapticEnable=1 icons 100",
                                         "impact"};
  EXPECT_EQ(log.events, want);
  // The logging store and service die with this body, before TearDown runs, so the fixture's are
  // put back first. The comparison above is an EXPECT, so a mismatch still gets here.
  host::SetCurrentHaptics(&haptics_);
  eng::SetCurrentPreferences(&prefs_);
}

TEST_F(SettingsButtonsTest, WarningPopupOpensWithTheLatestMessageAndCloses) {
  Build();
  PopupWarning& popup = *ui_->popupWarning;
  // Two messages without a close in between: the second must replace the first, not wait behind
  // it.
  ui_->ShowPopupWarning("No Internet!");
  ui_->ShowPopupWarning("No Video reward! Please try again later!");
  EXPECT_TRUE(popup.gameObject().activeInHierarchy());
  EXPECT_EQ(popup.warningText->text, "No Video reward! Please try again later!");
  popup.Close();
  EXPECT_FALSE(popup.gameObject().activeSelf());
  // The ad layer reaches the buttons by a search of the scene.
  EXPECT_EQ(world_.FindObjectOfType<UIManager>(), ui_);
}

}  // namespace
