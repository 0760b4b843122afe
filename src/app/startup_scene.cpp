// The start-up scene: the game's name over the paper-coloured screen and a progress bar, and
// the SplashManager that loads the game scene behind it.
#include "app/game_scene.h"
#include "common/ui_kit.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "level/loading_bar.h"
#include "level/splash_manager.h"
#include "locale/language.h"

namespace app {

// Nothing is built here: the returned scene holds one step that creates the objects when it is run
// on a world. The step captures the shared pointer by value, so the content lives at least as long
// as the step does.
eng::SceneDef MakeStartupScene(std::shared_ptr<GameContent> content) {
  eng::SceneDef scene;
  scene.steps.push_back([content](eng::World& world) {
    eng::GameObject& loader = world.CreateObject("Splash");
    SplashManager& splash = loader.AddComponent<SplashManager>();

    eng::GameObject& canvas = world.CreateObject("Splash Canvas");
    canvas.AddComponent<eng::Canvas>();
    eng::GameObject& backdrop = ui::Child(canvas, "Backdrop");
    ui::Stretch(backdrop);
    ui::AddImage(backdrop, "", {0.96f, 0.94f, 0.90f, 1.0f}).raycastTarget = false;

    eng::GameObject& title = ui::Child(canvas, "Title");
    ui::Place(title, {0.5f, 0.5f}, {0.0f, 180.0f}, {900.0f, 300.0f});
    // An empty result means there is no logo to draw, and the name is written as text in the same
    // 900 x 300 box.
    const std::string logo = content->Have("ui/splash_logo.png");
    if (!logo.empty()) {
      ui::AddImage(title, "", glm::vec4(1.0f), true).sprite =
          eng::MakeRectSprite(logo, {900.0f, 300.0f}, "logo");
    } else {
      ui::AddText(title, "Creasely", 170.0f, ui::kInk);
    }
    eng::GameObject& tagline = ui::Child(canvas, "Tagline");
    ui::Place(tagline, {0.5f, 0.5f}, {0.0f, -20.0f}, {900.0f, 80.0f});
    ui::AddText(tagline, Tr(TextKey::Tagline), 50.0f, ui::kSoftInk);

    constexpr float kBarWidth = 600.0f;
    eng::GameObject& track = ui::Child(canvas, "Loading Bar");
    ui::Place(track, {0.5f, 0.5f}, {0.0f, -200.0f}, {kBarWidth, 28.0f});
    ui::AddImage(track, "", {0.17f, 0.18f, 0.24f, 0.12f}).raycastTarget = false;
    eng::GameObject& fill = ui::Child(track, "Fill");
    // The fill hangs from the middle of the track's left edge and starts with no width, so it
    // grows to the right.
    eng::RectTransform& fillRect = ui::Place(fill, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 28.0f});
    ui::AddImage(fill, "", ui::kAccent).raycastTarget = false;
    LoadingBar& bar = track.AddComponent<LoadingBar>();
    bar.splash = splash;
    bar.fill = fillRect;
    // The same constant sizes the track, so a full bar and its track keep equal widths when it is
    // changed.
    bar.fullWidth = kBarWidth;
    // Read when the step runs, not when the scene is defined.
    bar.carriedOver = content->startupProgressShown;
  });
  return scene;
}

}  // namespace app
