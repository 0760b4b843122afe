// A game screen with the shop's interface built as the game builds it, on "Game Manager" with a
// real MusicManager whose eleven tracks are short WAV files of one level each, so the mix tells
// which track plays. Presses go through the UI's hit test like a finger's.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio_mixer.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/mono_wav.h"
#include "settings/music_manager.h"
#include "shop/music_sidebar.h"
#include "shop/new_music_panel.h"
#include "shop/new_themes_panel.h"
#include "shop/shop_manager.h"
#include "shop/shop_menu.h"
#include "shop/shop_store.h"
#include "shop/shop_ui.h"
#include "shop/themes.h"
#include "shop/themes_manager.h"
#include "shop/track.h"

namespace shoptest {

namespace fs = std::filesystem;

constexpr int kTracks = 11;
constexpr int kThemes = 6;
constexpr double kFrame = 1.0 / 60.0;

// Track i's file holds one sample value, (i + 1) * 1000 of 32768.
inline void WriteLevelWav(const fs::path& path, int16_t level, int frames = 9600) {
  WriteMonoWav(path, frames, [level](int) { return level; });
}

class ShopFixture : public testing::Test {
 protected:
  void SetUp() override {
    eng::SetCurrentPreferences(&prefs_);
    ShopStore::ForgetWarnings();
    eng::DefaultMixer().StopAll();
    eng::DefaultMixer().SetMasterVolume(1.0f);
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("creasely_shop_") + info->test_suite_name() + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (int i = 0; i < kTracks; ++i) {
      const fs::path p = dir_ / ("track" + std::to_string(i) + ".wav");
      WriteLevelWav(p, static_cast<int16_t>((i + 1) * 1000));
      paths_.push_back(p.string());
    }
    // A content folder of its own: the theme pictures exist (as empty files; nothing decodes
    // them headless), so every list the shop builds is full whatever content is checked in.
    contentDir_ = dir_ / "content";
    fs::create_directories(contentDir_ / "themes");
    for (int i = 0; i < kThemes; ++i) {
      for (const char* suffix : {"", "_thumb", "_thumb_gray"}) {
        std::ofstream(contentDir_ / "themes" / ("theme" + std::to_string(i) + suffix + ".png"));
      }
    }
    // The interface art exists too, so the build logs nothing about missing files.
    for (const char* art :
         {"ui/circle.png", "ui/card.png", "ui/button_short.png", "ui/button.png", "ui/button_long.png",
          "shop/dialog.png", "shop/strip.png", "shop/track_card.png", "shop/track_card_dashed.png",
          "shop/theme_outline.png", "shop/theme_outline_dashed.png", "shop/theme_outline_selected.png"}) {
      fs::create_directories((contentDir_ / art).parent_path());
      std::ofstream(contentDir_ / art);
    }
    fs::create_directories(contentDir_ / "ui" / "icons");
    for (const char* icon : {"close", "music_note", "palette", "check", "play", "lock", "chevron_left",
                             "chevron_right", "shop"}) {
      std::ofstream(contentDir_ / "ui" / "icons" / (std::string(icon) + ".png"));
    }
    world_.camera().screenWidth = 1080;
    world_.camera().screenHeight = 1920;
  }
  void TearDown() override {
    eng::DefaultMixer().StopAll();
    eng::SetCurrentPreferences(nullptr);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Builds the screen and runs its first frame (every Start).
  void Build() {
    canvas_ = &world_.CreateObject("Canvas");
    canvas_->AddComponent<eng::Canvas>();
    gameManager_ = &world_.CreateObject("Game Manager");
    music_ = &gameManager_->AddComponent<MusicManager>();
    music_->clips = paths_;
    ShopUiDef def;
    def.canvas = canvas_;
    def.gameManager = gameManager_;
    def.contentDir = shippedContent_ ? std::string(CREASELY_SOURCE_DIR) + "/content" : contentDir_.string();
    ui_ = BuildShopUi(world_, def);
    Frame();
  }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) world_.Frame(kFrame);
  }
  void Seconds(double s) { Frame(static_cast<int>(std::ceil(s / kFrame))); }

  // A finger's tap on the middle of the widget: down and up in one frame.
  void Tap(const eng::GameObject& widget) {
    const auto* rect = widget.GetComponent<eng::RectTransform>();
    ASSERT_NE(rect, nullptr) << widget.name();
    const eng::Canvas& canvas = *canvas_->GetComponent<eng::Canvas>();
    const glm::vec2 at = world_.ui().CanvasToScreen(canvas, rect->CanvasRect().center());
    world_.input().PointerDown(at);
    world_.input().PointerUp(at);
    Frame();
  }
  void Tap(const eng::Component& c) { Tap(c.gameObject()); }

  void OpenShop(bool musicPage = true) {
    Tap(*ui_.shopButton);
    Seconds(0.5);  // the box has slid in
    if (!musicPage) {
      Tap(*ui_.themesTab);
      Frame();  // cards shown by the press start in the next frame
    }
  }

  Track& TrackCard(int i) { return *ui_.shopManager->trackList[static_cast<size_t>(i)]; }
  Themes& ThemeCard(int i) { return *ui_.shopManager->themesList[static_cast<size_t>(i)]; }

  // The track heard in the next mixed frames (by its level at volume 0.7), or -1 for silence.
  static int Heard() {
    float out[2 * 64];
    eng::DefaultMixer().Mix(out, 64);
    const float level = out[2 * 63] / MusicManager::MUSIC_VOLUME * 32768.0f;
    if (std::fabs(level) < 100.0f) return -1;
    return static_cast<int>(std::lround(level / 1000.0f)) - 1;
  }

  int TrackStatus(int i) const {
    return prefs_.GetInt("Track" + std::to_string(i) + "Status", i == 0 ? 2 : -1);
  }
  int ThemesStatus(int i) const {
    return prefs_.GetInt("Themes" + std::to_string(i) + "Status", i == 0 ? 2 : -1);
  }
  std::vector<int> TrackStatuses() const {
    std::vector<int> s;
    for (int i = 0; i < kTracks; ++i) s.push_back(TrackStatus(i));
    return s;
  }
  std::vector<int> ThemesStatuses() const {
    std::vector<int> s;
    for (int i = 0; i < kThemes; ++i) s.push_back(ThemesStatus(i));
    return s;
  }
  int CountSelected(const std::vector<int>& statuses) const {
    int n = 0;
    for (int s : statuses) n += s == 2 ? 1 : 0;
    return n;
  }
  void StoreTracks(const std::vector<int>& statuses) {
    for (size_t i = 0; i < statuses.size(); ++i)
      prefs_.SetInt("Track" + std::to_string(i) + "Status", statuses[i]);
  }
  void StoreThemes(const std::vector<int>& statuses) {
    for (size_t i = 0; i < statuses.size(); ++i)
      prefs_.SetInt("Themes" + std::to_string(i) + "Status", statuses[i]);
  }
  static bool Shown(const eng::ObjectRef& o) { return o.get() && o->activeSelf(); }
  template <class T>
  static bool Shown(const eng::Ref<T>& c) {
    return c.get() && c->gameObject().activeSelf();
  }
  static std::string TextOf(const eng::Ref<eng::Text>& t) {
    return t.get() ? t->text : std::string("<none>");
  }

  eng::MemoryPreferences prefs_;
  eng::World world_;
  fs::path dir_;
  fs::path contentDir_;
  bool shippedContent_ = false;  // build with the checked-in content instead (screenshots)
  std::vector<std::string> paths_;
  eng::GameObject* canvas_ = nullptr;
  eng::GameObject* gameManager_ = nullptr;
  MusicManager* music_ = nullptr;
  ShopUi ui_;
};

}  // namespace shoptest
