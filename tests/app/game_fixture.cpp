/*
 * Turns presses on parts and buttons into taps on the headless platform and steps frames until
 * their effect shows. TapPart finds an uncovered point, taps it and waits for the fold to end,
 * with the controller's IsCoroutineAllow as the signal. PlaySolution dismisses open offers, solves
 * the level's file and sends each press of the answer through TapPart, stopping at the first
 * non-empty string, which is the reason a press failed.
 */
#include "app/game_fixture.h"

#include "../../tools/lib/touch_solution.h"
#include "app/exposed_point.h"
#include "level/level_file.h"
#include "level/level_resources.h"
#include "settings/popup_warning.h"
#include "shop/new_music_panel.h"
#include "shop/new_themes_panel.h"

namespace game_test {

std::optional<glm::vec2> Game::ExposedPoint(const Part& part) const {
  // The qualifier is needed: unqualified, the name would find this member again instead of the
  // free function.
  return game_test::ExposedPoint(world_, part);
}

std::string Game::TapPart(const Part& part) {
  GameController* c = controller();
  if (!c) return "no level in play";
  const std::optional<glm::vec2> point = ExposedPoint(part);
  if (!point) {
    // Name what lies over the part's middle: a widget, or nothing (other parts cover it).
    const auto* area = part.gameObject().GetComponent<eng::PolygonHitArea>();
    const glm::vec2 middle = (area->WorldBounds().min + area->WorldBounds().max) * 0.5f;
    const std::vector<eng::Graphic*> hits = world_.ui().RaycastAll(world_.camera().WorldToScreen(middle));
    return "no point of the part is uncovered" +
           (hits.empty() ? std::string()
                         : " (under the widget \"" + hits.back()->gameObject().name() + "\")");
  }
  platform_.TapNow(world_.camera().WorldToScreen(*point));
  platform_.StepFrame();
  // A fold begun by the frame just run has already turned IsCoroutineAllow false. If it is still
  // true, the wait below would end after one frame and pass for a finished fold.
  if (c->IsCoroutineAllow()) return "the tap started nothing";
  return RunUntil([c] { return c->IsCoroutineAllow(); }, 600) >= 0 ? "" : "the fold never ended";
}

bool Game::DeclineOffers() {
  bool declined = false;
  // A full-screen ad still up takes the tap; the run then waits for it to close and taps again.
  for (int attempt = 0; attempt < 10; ++attempt) {
    NewMusicPanel* music = Get<NewMusicPanel>(false);
    NewThemesPanel* themes = Get<NewThemesPanel>(false);
    // Get(false) finds only active panels, so the loop ends once both are closed, or after 10
    // rounds of 30 frames plus the taps.
    if (!music && !themes) break;
    if (eng::Button* cancel = music ? music->cancelButton.get() : nullptr) Tap(*cancel);
    eng::GameObject* card = themes ? themes->gameObject().FindChild("Card") : nullptr;
    eng::GameObject* close = card ? card->FindChild("Close") : nullptr;
    if (eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr) Tap(*button);
    declined = true;
    Run(30);
  }
  if (PopupWarning* warning = Get<PopupWarning>(false)) {
    warning->Close();
    Run(1);
    declined = true;
  }
  return declined;
}

::testing::AssertionResult Game::PlaySolution() {
  DeclineOffers();
  GameManager* m = manager();
  GameController* c = controller();
  if (!m || !c) return ::testing::AssertionFailure() << "no level in play";
  platform_.StepFrame();  // a level built in this frame starts in the next
  // The file goes by TemplateNumber; CurrentLevel only labels a failure.
  const std::string file = kContent + "/levels/lv" + std::to_string(m->TemplateNumber()) + ".json";
  const levels::LevelLoadResult loaded = levels::LoadLevelFile(file);
  if (!loaded.ok()) return ::testing::AssertionFailure() << loaded.error;
  const level_tools::TouchSolution solved = level_tools::SolveByTouch(*loaded.level);
  if (!solved.found) return ::testing::AssertionFailure() << file << " has no solution a finger can play";
  for (int index : solved.presses) {
    // An index past the end throws from at(); an empty slot gives a null part and a reported
    // failure.
    const Part* part = c->partList.at(static_cast<size_t>(index)).get();
    const std::string failed = part ? TapPart(*part) : "no such part";
    if (!failed.empty()) {
      return ::testing::AssertionFailure()
             << "level " << m->CurrentLevel() << ": the press on part " << index << ": " << failed;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace game_test
