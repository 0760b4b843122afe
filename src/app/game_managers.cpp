// The game scene's world objects: "Game Manager" with its managers, the confetti and the gray-shadow template
// the level manager puts under each picture.
#include "app/game_screen.h"
#include "engine/game_object.h"
#include "engine/particle_burst.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "level/game_manager.h"
#include "level/level_framing.h"
#include "settings/haptic_manager.h"
#include "settings/music_manager.h"
#include "settings/sound_manager.h"

namespace app {
namespace {

// The paper sits a little below the middle of the screen, clear of the controls at the top.
constexpr glm::vec2 kCameraCentre{0.0f, 0.35f};

// The shadow: a gray sheet seen only inside a mask that takes the picture's outline, a little
// below and to the right of the picture, and drawn just under it.
eng::GameObject& BuildGrayShadow(eng::World& world) {
  eng::GameObject& shadow = world.CreateTemplate("GrayShadow");
  shadow.transform().SetLocalPosition({0.07f, -0.10f, 0.0f});
  auto& mask = shadow.AddComponent<eng::SpriteMask>();
  const int image = world.sortingLayers().IdOf("Image");
  mask.isCustomRangeActive = true;
  mask.back = {image, -1001};
  mask.front = {image, -1000};
  eng::GameObject& shade = world.CreateObject("Shade", &shadow);
  shade.transform().SetLocalPosition({-0.07f, 0.10f, 0.0f});
  auto& sprite = shade.AddComponent<eng::SpriteRenderer>();
  sprite.sprite = eng::MakeRectSprite("", {12.0f, 12.0f}, "shadow");
  sprite.color = {0.22f, 0.22f, 0.28f, 0.32f};
  sprite.SetSortingLayer("Image");
  sprite.SetSortingOrder(-1000);
  sprite.maskInteraction = eng::MaskInteraction::VisibleInside;
  return shadow;
}

}  // namespace

void BuildManagers(eng::World& world, GameContent& content, GameScreen& screen) {
  // The paper sits a little below the middle of the screen, clear of the controls at the top,
  // until LevelFraming frames the first level.
  world.camera().center = kCameraCentre;
  // The background picture is the theme in use, shown by ThemesManager (BuildShop).
  eng::GameObject& managers = world.CreateObject(kGameManagerName);
  screen.managers = &managers;
  // The switches' owners first: their start reads the saved switches before the level manager
  // builds a level whose controller looks them up.
  screen.hapticManager = &managers.AddComponent<HapticManager>();
  SoundManager& sound = managers.AddComponent<SoundManager>();
  sound.foldSound = content.fold;
  sound.unfoldSound = content.unfold;
  sound.successSound = content.success;
  screen.soundManager = &sound;
  MusicManager& music = managers.AddComponent<MusicManager>();
  music.clips = content.tracks;
  if (content.trackClip) music.AdoptClip(content.trackPath, content.trackClip);
  screen.musicManager = &music;
  screen.framing = &managers.AddComponent<LevelFraming>();
  screen.gameManager = &managers.AddComponent<GameManager>();
  screen.gameManager->lastTemplate = content.lastLevel;

  eng::GameObject& confetti = world.CreateObject("Confetti");
  confetti.transform().SetPosition({0.0f, -1.0f, 0.0f});
  eng::ParticleBurst& burst = confetti.AddComponent<eng::ParticleBurst>();
  burst.count = 140;
  burst.angleMin = 60.0f;
  burst.angleMax = 120.0f;
  burst.speedMin = 6.0f;
  burst.speedMax = 11.0f;
  screen.confetti = &burst;

  screen.grayShadow = &BuildGrayShadow(world);
}

}  // namespace app
