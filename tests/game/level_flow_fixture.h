// The game scene's level flow in a small world: "Game Manager" with the level manager and its
// feedback components, the label, block panel, popups, confetti, gray shadow and a real progress
// bar, and tiny level templates registered at the numbers a test asks for.
//
// Each template is the same two-group sheet: a base c, and two flaps a and b that fold over
// it. Both groups can be folded at once; the win asks for b above a, which the order a then b
// gives and b then a does not (each flap's group covers the other flap).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/memory_preferences.h"
#include "engine/particle_burst.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "fold/level_fixture.h"
#include "host/haptics.h"
#include "host/reachability.h"
#include "level/game_manager.h"
#include "level/progress_bar_manager.h"
#include "services/recording_haptics.h"
#include "services/switchable_reachability.h"
#include "settings/haptic_manager.h"
#include "settings/sound_manager.h"

namespace level_flow {

constexpr double kFrame = 1.0 / 60.0;

struct Sheet {
  Part* a = nullptr;
  Part* b = nullptr;
  Part* c = nullptr;
};

class LevelFlow : public testing::Test {
 protected:
  void SetUp() override {
    eng::SetCurrentPreferences(&prefs);
    host::SetCurrentHaptics(&haptics);
    host::SetCurrentReachability(&reachability);
  }
  void TearDown() override {
    host::SetCurrentReachability(nullptr);
    host::SetCurrentHaptics(nullptr);
    eng::SetCurrentPreferences(nullptr);
  }

  // Registers a template at "Prefabs/Level/Lv<n>" for each number; unregistered, they are only
  // kept in `unregistered` for a test's own resource provider.
  void AddTemplates(const std::set<int>& numbers, bool registered = true) {
    for (int n : numbers) {
      eng::GameObject& root = world.CreateTemplate("Lv" + std::to_string(n));
      fold_test::LevelBuilder level(world, &root);
      Part& c = level.AddPart("c", {0.0f, 0.0f}, 0);
      Part& a = level.AddPart("a", {-1.0f, 0.0f}, 1);
      Part& b = level.AddPart("b", {1.0f, 0.0f}, 2);
      RotationAxis& left = level.AddAxis("left", {-0.5f, -1.0f, 0.0f}, {-0.5f, 1.0f, 0.0f});
      RotationAxis& right = level.AddAxis("right", {0.5f, -1.0f, 0.0f}, {0.5f, 1.0f, 0.0f});
      level.AddGroup("A", {&a}, left, {&c, &b});
      level.AddGroup("B", {&b}, right, {&c, &a});
      level.SetWinCondition({&b, &a});
      level.controller.centerPart = c.gameObject();
      eng::GameObject& image = world.CreateObject("Image", &root);
      image.transform().SetLocalPosition({0.2f, 0.3f, 0.0f});
      auto& picture = image.AddComponent<eng::SpriteRenderer>();
      picture.sprite = eng::MakeRectSprite("", {3.0f, 1.0f}, "picture " + std::to_string(n));
      picture.SetSortingLayer("Image");
      picture.SetSortingOrder(5);
      if (registered) {
        world.RegisterResource("Prefabs/Level/Lv" + std::to_string(n), root);
      } else {
        unregistered[n] = &root;
      }
    }
  }

  // The scene around the level manager, started by one frame.
  void Build() {
    eng::GameObject& managers = world.CreateObject("Game Manager");
    haptic = &managers.AddComponent<HapticManager>();
    sound = &managers.AddComponent<SoundManager>();
    manager = &managers.AddComponent<GameManager>();
    manager->lastTemplate = lastTemplate;

    eng::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    eng::GameObject& label = world.CreateObject("Level Label", &canvas);
    label.AddComponent<eng::RectTransform>();
    manager->levelLabel = label.AddComponent<eng::Text>();
    manager->blockPanel = Panel(canvas, "Block Panel");
    manager->popupRate = Panel(canvas, "Popup Rate");
    manager->popupNoInternet = Panel(canvas, "Popup No Internet");
    manager->confetti = world.CreateObject("Confetti").AddComponent<eng::ParticleBurst>();

    eng::GameObject& shadow = world.CreateTemplate("GrayShadow");
    shadow.AddComponent<eng::SpriteMask>();
    manager->grayShadow = shadow;

    eng::GameObject& bar = world.CreateObject("Progress Bar", &canvas);
    bar.AddComponent<eng::RectTransform>();
    progress = &bar.AddComponent<ProgressBarManager>();
    progress->progressDotFill = eng::MakeRectSprite("dot", {1, 1}, "fill");
    progress->progressDotOutline = eng::MakeRectSprite("ring", {1, 1}, "outline");
    for (int k = 0; k < 21; ++k) {
      eng::GameObject& dot = world.CreateObject("Dot", &bar);
      dot.AddComponent<eng::RectTransform>();
      progress->progressDots.push_back(dot.AddComponent<eng::Image>());
    }
    for (int t = 1; t <= 5; ++t)
      progress->thumbnailSprites.push_back(eng::MakeRectSprite("thumb" + std::to_string(t), {1, 1}));
    eng::GameObject& thumbnail = world.CreateObject("Thumbnail", &bar);
    thumbnail.AddComponent<eng::RectTransform>();
    progress->thumbnail = thumbnail.AddComponent<eng::Image>();
    manager->progressBarManager = *progress;
    Frame();
  }

  eng::GameObject& Panel(eng::GameObject& canvas, const char* name) {
    eng::GameObject& panel = world.CreateObject(name, &canvas);
    panel.AddComponent<eng::RectTransform>();
    panel.SetActive(false);
    return panel;
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  void PressSpace() {
    world.input().KeyDown(eng::Key::Space);
    Frame();
  }

  Sheet Parts() const {
    Sheet s;
    for (const auto& ref : manager->Controller()->partList) {
      const std::string& name = ref->gameObject().name();
      if (name == "part a") s.a = ref.get();
      if (name == "part b") s.b = ref.get();
      if (name == "part c") s.c = ref.get();
    }
    return s;
  }
  // Folds through the controller as a press would, and waits for the operation to end.
  void Press(Part& part) {
    manager->Controller()->HandlePress(part);
    for (int i = 0; i < 120 && !manager->Controller()->IsCoroutineAllow(); ++i) Frame();
  }
  // Wins the level in play: a then b; returns with the win taken (the sequence started).
  void Win() {
    const Sheet s = Parts();
    Press(*s.a);
    Press(*s.b);
    for (int i = 0; i < 5 && !manager->IsEnding(); ++i) Frame();
  }

  int Saved() const { return prefs.GetInt("CurrentLevel", -1); }
  std::string Label() const { return manager->levelLabel->text; }

  eng::MemoryPreferences prefs;
  services::RecordingHaptics haptics;
  services::SwitchableReachability reachability;
  eng::World world;
  GameManager* manager = nullptr;
  int lastTemplate = 0;  // what the scene tells the level manager of its templates
  std::map<int, eng::GameObject*> unregistered;
  HapticManager* haptic = nullptr;
  SoundManager* sound = nullptr;
  ProgressBarManager* progress = nullptr;
};

}  // namespace level_flow
