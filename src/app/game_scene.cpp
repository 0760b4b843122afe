/*
 * Joins the separately built parts of the screen, describes the game scene as a file read followed
 * by one build step, and registers both scenes with the world. MakeGameScene takes the saved level
 * and track, passes them to the read, and has the build step fill a shared GameScreen. Each
 * builder leaves its pointers in that registry, and WireScreen follows them, so it has to run
 * after all the builders. The scene's callbacks share ownership of the GameContent, through which
 * the read hands its results to the build.
 */
#include "app/game_scene.h"

#include <initializer_list>

#include "app/daily_level_maker.h"
#include "app/game_screen.h"
#include "editor/editor_screen.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/particle_burst.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "level/daily_puzzle_control.h"
#include "level/game_manager.h"
#include "level/hint_control.h"
#include "level/level_framing.h"
#include "level/link_level_control.h"
#include "level/popup_rate.h"
#include "level/popup_skip_level.h"
#include "level/progress_bar_manager.h"
#include "level/scene_index.h"
#include "settings/popup_credits.h"
#include "settings/popup_warning.h"
#include "settings/save_load_manager.h"
#include "settings/settings_popup.h"
#include "settings/ui_manager.h"
#include "shop/music_sidebar.h"
#include "shop/saved_state_repair.h"

namespace app {

// The music sidebar, shop button and settings button are tested for null and may be absent; the
// other parts dereferenced here must already exist. Call it once per screen, since every call adds
// the listeners again.
void WireScreen(GameScreen& s) {
  GameManager& gm = *s.gameManager;
  gm.levelLabel = s.levelLabel;
  gm.confetti = s.confetti;
  gm.blockPanel = s.blockPanel;
  gm.popupRate = s.popupRate->gameObject();
  gm.popupNoInternet = s.popupNoInternet;
  // Capturing the reference gm by reference binds to the GameManager itself, not to this
  // function's local name, so the listener stays usable after the return for as long as the
  // manager lives.
  s.noInternetClose->AddListener([&gm] { gm.CloseNoInternetPopup(); });
  gm.grayShadow = s.grayShadow;
  gm.progressBarManager = s.progressBar;

  UIManager& settings = *s.uiManager;
  settings.gameManager = s.managers;
  settings.popupWarning = s.popupWarning;
  settings.soundToggle->AddListener([&settings] { settings.SoundToggle(); });
  settings.musicToggle->AddListener([&settings] { settings.MusicToggle(); });
  settings.hapticToggle->AddListener([&settings] { settings.HapticToggle(); });
  if (MusicSidebar* sidebar = s.musicSidebar) {
    // After the switch has flipped and been saved: the spectrum shows exactly while music is on.
    eng::Ref<MusicSidebar> ref(sidebar);
    // A second listener on the same button, which counts on running after the one that calls
    // MusicToggle. The Ref is tested at each press in case the sidebar is gone by then.
    settings.musicToggle->AddListener([ref] {
      if (MusicSidebar* m = ref.get()) m->UpdateSpectrumActive();
    });
  }

  LevelFraming& framing = *s.framing;
  framing.canvas = s.canvas->GetComponent<eng::Canvas>();
  const auto rectOf = [](const eng::Component* c) {
    return c->gameObject().GetComponent<eng::RectTransform>();
  };
  // The list's type is spelled out because the entries point to different component classes, which
  // convert to the common base only when it is named.
  for (const eng::Component* top : std::initializer_list<const eng::Component*>{
           settings.soundToggle.get(), settings.musicToggle.get(), settings.hapticToggle.get(), s.hintButton,
           s.skipButton, s.levelLabel, s.progressBar}) {
    framing.topControls.emplace_back(rectOf(top));
  }
  // The thumbnail is 128 high and the bar 84, so it sticks out 22 above and below; the bar's own
  // rectangle would not cover it.
  if (eng::GameObject* thumbnail = s.progressBar->gameObject().FindChild("Thumbnail")) {
    framing.topControls.emplace_back(thumbnail->GetComponent<eng::RectTransform>());
  }
  if (s.musicSidebar) framing.bottomControls.emplace_back(rectOf(s.musicSidebar));
  if (s.shopButton) framing.bottomButtons.emplace_back(rectOf(s.shopButton));
  framing.bottomButtons.emplace_back(rectOf(s.dailyButton));
  if (s.settingsButton) framing.bottomButtons.emplace_back(rectOf(s.settingsButton));

  s.hint->gameManager = gm;
  HintControl* hint = s.hint;
  // The listener copies the pointer rather than capturing s, so it does not depend on the
  // GameScreen outliving the build.
  s.hintButton->AddListener([hint] { hint->ShowHint(); });

  DailyPuzzleControl& daily = *s.daily;
  daily.gameManager = gm;
  daily.streakLabel = s.dailyLabel;
  // Needs s.contentRoot to be filled in before wiring; the maker keeps its own copy of the string.
  daily.maker = MakeDailyLevelMaker(s.contentRoot);
  // Handed over as a function, not as a number, so the date can be asked for afresh when the day
  // changes during play.
  daily.today = TodayOnThisDevice;
  s.dailyButton->AddListener([&daily] { daily.Open(); });

  editor::EditorScreen& editor = *s.editor;
  editor.gameManager = gm;
  editor.framing = s.framing;
  // The credits and the editor open from the settings popup, which makes way for them.
  SettingsPopup* settingsPopup = s.settingsPopup;
  s.creditsButton->AddListener([settingsPopup, credits = s.popupCredits] {
    settingsPopup->Close();
    credits->Open();
  });
  s.editorButton->AddListener([settingsPopup, &editor] {
    settingsPopup->Close();
    editor.Open();
  });

  s.popupSkipLevel->gameManager = gm;
  PopupSkipLevel* skip = s.popupSkipLevel;
  s.skipButton->AddListener([skip] { skip->gameObject().SetActive(true); });
}

eng::SceneDef MakeGameScene(std::shared_ptr<GameContent> content) {
  eng::SceneDef scene;
  // The saved numbers are read now, on the main thread; the worker reads only files. What a
  // kill or a damaged store left half changed is mended first.
  SavedStateRepair::Run();
  // Both numbers are fixed when the scene is described; saving another level later does not change
  // what this scene's prepare step reads.
  const int level = SaveLoadManager::LoadCurrentLevel();
  const int track = SaveLoadManager::LoadCurrentTrackIndex();
  scene.prepare = [content, level, track] { content->Read(level, track); };
  // Shared with the build step, which runs long after this function has returned.
  auto screen = std::make_shared<GameScreen>();
  // One build step (about a hundred objects, a fraction of a millisecond): the game scene
  // activates as soon as the reading is done.
  scene.steps.push_back([content, screen](eng::World& world) {
    // Set before the other parts are built because the editor's Build and the daily puzzle's maker
    // both take the root from here.
    screen->contentRoot = content->root();
    BuildManagers(world, *content, *screen);
    eng::GameObject& canvas = world.CreateObject(kCanvasName);
    canvas.AddComponent<eng::Canvas>();
    screen->canvas = &canvas;
    // The order of these calls matters for stacking as well: controls go on the canvas first and
    // popups after them, so that the popups lie on top.
    BuildHud(canvas, *content, *screen);
    BuildSettingsButton(canvas, *content, *screen);
    BuildShop(world, *content, *screen);
    BuildPopups(canvas, *content, *screen);
    BuildSettings(canvas, *content, *screen);
    screen->editor = &editor::EditorScreen::Build(world, *content, screen->contentRoot);
    WireScreen(*screen);
    // Looked at when the step runs, not when the scene is described, so a link stored in the
    // content after registration but before the build still counts.
    if (!content->levelLink.empty()) {
      LinkLevelControl& opener = screen->managers->AddComponent<LinkLevelControl>();
      opener.gameManager = screen->gameManager;
      opener.link = content->levelLink;
    }
  });
  return scene;
}

void RegisterGameScenes(eng::World& world, const std::shared_ptr<GameContent>& content) {
  // The world keeps the content alive as long as it may ask for a level.
  world.SetResourceProvider([content, provide = content->library().Provider()](
                                eng::World& w, std::string_view path) { return provide(w, path); });
  world.SetResourcePrefetcher([content, prefetch = content->library().Prefetcher()](
                                  eng::World& w, std::string_view path) { return prefetch(w, path); });
  world.SetResourceReadiness([content, ready = content->library().Readiness()](
                                 eng::World& w, std::string_view path) { return ready(w, path); });
  world.RegisterScene(static_cast<int>(SCENE_INDEX::Splash), MakeStartupScene(content));
  // MakeGameScene runs right here, so registering already mends the saved state and loads the
  // saved level and track on the calling thread, before either scene is opened.
  world.RegisterScene(static_cast<int>(SCENE_INDEX::Gameplay), MakeGameScene(content));
}

}  // namespace app
