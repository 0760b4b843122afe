#include "endurance/game_player.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "../../tools/lib/level_model.h"
#include "../../tools/lib/level_solver.h"
#include "editor/editor_screen.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/hit_area.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "fold/fold_group.h"
#include "fold/game_controller.h"
#include "fold/part.h"
#include "level/game_manager.h"
#include "level/level_file.h"

namespace endurance {
namespace {
const std::string kContent = std::string(CREASELY_SOURCE_DIR) + "/content";
}  // namespace

GamePlayer::GamePlayer(eng::Preferences& preferences, uint64_t seed) : platform_(world_), random_(seed) {
  world_.camera().screenWidth = 1080;
  world_.camera().screenHeight = 1920;
  world_.SetWaitForPreparation(true);
  app::GameComposition c;
  c.world = &world_;
  c.preferences = &preferences;
  c.contentRoot = kContent;
  c.wholeGame = true;
  c.services = {&reachability_, &opener_, &haptics_};
  game_ = std::make_unique<app::ComposedGame>(app::ComposeGame(c));
}

GamePlayer::~GamePlayer() {
  world_.Quit();
  game_.reset();
}

GameManager* GamePlayer::manager() const { return world_.FindObjectOfType<GameManager>(); }
GameController* GamePlayer::controller() const { return manager() ? manager()->Controller() : nullptr; }

int GamePlayer::Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

void GamePlayer::Step(int frames) {
  for (int i = 0; i < frames; ++i) platform_.StepFrame();
  counts_.frames += static_cast<uint64_t>(frames);
}

void GamePlayer::PressSpace() {
  platform_.ScheduleKey(world_.frameCount() + 1, eng::Key::Space);
  Step(1);
  ++counts_.spaceKeys;
}

bool GamePlayer::StartPlaying(int frameLimit) {
  for (int i = 0; i < frameLimit; ++i) {
    if (controller()) return true;
    Step(1);
  }
  return controller() != nullptr;
}

const GamePlayer::Solution* GamePlayer::SolutionFor(int templateNumber) {
  auto it = solutions_.find(templateNumber);
  if (it != solutions_.end()) return &it->second;
  Solution solution;
  const levels::LevelLoadResult loaded =
      levels::LoadLevelFile(kContent + "/levels/lv" + std::to_string(templateNumber) + ".json");
  if (loaded.ok()) {
    const level_tools::SolveResult solved = level_tools::SolveLevel(level_tools::MakeLevelDef(*loaded.level));
    solution.presses = solved.winningPresses;
    solution.groups = solved.winningGroups;
  }
  return &solutions_.emplace(templateNumber, std::move(solution)).first->second;
}

std::optional<glm::vec2> GamePlayer::ExposedPoint(const Part& part) const {
  const auto* area = part.gameObject().GetComponent<eng::PolygonHitArea>();
  const auto* rend = part.gameObject().GetComponent<eng::SpriteRenderer>();
  if (!area || !rend) return std::nullopt;
  const eng::Bounds box = area->WorldBounds();
  constexpr int kSteps = 24;
  const std::vector<eng::PolygonHitArea*> areas = world_.FindObjectsOfType<eng::PolygonHitArea>();
  for (int i = 1; i < kSteps; ++i) {
    for (int j = 1; j < kSteps; ++j) {
      const glm::vec2 p{box.min.x + (box.max.x - box.min.x) * static_cast<float>(i) / kSteps,
                        box.min.y + (box.max.y - box.min.y) * static_cast<float>(j) / kSteps};
      if (!area->ContainsWorldPoint(p) || world_.ui().IsPointerOverUI(world_.camera().WorldToScreen(p))) continue;
      bool covered = false;
      for (const eng::PolygonHitArea* other : areas) {
        if (other == area || !other->ContainsWorldPoint(p)) continue;
        const auto* otherRend = other->gameObject().GetComponent<eng::SpriteRenderer>();
        covered = covered || !otherRend || !(otherRend->sortKey() < rend->sortKey());
      }
      if (!covered) return p;
    }
  }
  return std::nullopt;
}

bool GamePlayer::TapPart(const Part& part) {
  const std::optional<glm::vec2> point = ExposedPoint(part);
  if (!point) return false;
  platform_.TapNow(world_.camera().WorldToScreen(*point));
  Step(1);
  return true;
}

void GamePlayer::PressTowardsTheSolution() {
  // The level editor (a random tap may open it) is left with the escape key.
  if (const editor::EditorScreen* editor = world_.FindObjectOfType<editor::EditorScreen>(); editor && editor->IsOpen()) {
    platform_.ScheduleKey(world_.frameCount() + 1, eng::Key::Escape);
    Step(1);
    return;
  }
  GameManager* m = manager();
  GameController* c = controller();
  if (!m || !c || !c->IsCoroutineAllow()) return;
  // The puzzle of the day (a random tap may open it) has no shipped solution: the player goes
  // back to the main levels with the space key.
  if (m->IsSideLevel()) {
    PressSpace();
    return;
  }
  const Solution* solution = SolutionFor(m->TemplateNumber());
  if (!solution || solution->presses.empty()) return;
  // The folds so far, as group indices.
  std::vector<int> history;
  for (const eng::Ref<FoldGroup>& done : c->GetHistory()) {
    for (size_t g = 0; g < c->foldGroups.size(); ++g) {
      if (c->foldGroups[g].get() == done.get()) history.push_back(static_cast<int>(g));
    }
  }
  size_t same = 0;
  while (same < history.size() && same < solution->groups.size() && history[same] == solution->groups[same]) ++same;
  if (same == history.size() && same < solution->presses.size()) {
    const Part* part = c->partList.at(static_cast<size_t>(solution->presses[same])).get();
    if (part && TapPart(*part)) {
      ++counts_.solutionPresses;
      return;
    }
    // That part may lie under the interface (the progress bar covers the top of some sheets):
    // any other part whose press folds the same group will do, as a player would find.
    const FoldGroup* target = c->foldGroups.at(static_cast<size_t>(solution->groups[same])).get();
    if (!target) return;
    for (const eng::Ref<Part>& candidate : target->foldParts) {
      const Part* other = candidate.get();
      if (!other || other == part) continue;
      const FoldGroup* chosen = nullptr;  // the press rule: the first foldable group holding the part
      for (const eng::Ref<FoldGroup>& g : c->foldGroups) {
        const FoldGroup* group = g.get();
        if (!group || group->GetStatus() != 0) continue;
        for (const eng::Ref<Part>& p : group->foldParts) {
          if (p.get() == other) chosen = group;
        }
        if (chosen) break;
      }
      if (chosen == target && TapPart(*other)) {
        ++counts_.solutionPresses;
        return;
      }
    }
    return;
  }
  // Off the solution: a press on a part of the first fold that left it unfolds back to there.
  if (same < history.size()) {
    const FoldGroup* off = c->foldGroups.at(static_cast<size_t>(history[same])).get();
    if (off && !off->foldParts.empty()) {
      if (const Part* part = off->foldParts.front().get(); part && TapPart(*part)) ++counts_.solutionPresses;
    }
  }
}

void GamePlayer::PressARandomPart() {
  GameController* c = controller();
  if (!c || c->partList.empty()) return;
  const Part* part = c->partList.at(static_cast<size_t>(Uniform(0, static_cast<int>(c->partList.size()) - 1))).get();
  if (part && TapPart(*part)) ++counts_.randomPresses;
}

void GamePlayer::TapARandomButton() {
  std::vector<eng::Button*> buttons;
  for (eng::Button* b : world_.FindObjectsOfType<eng::Button>()) {
    if (b->IsInteractable() && b->gameObject().activeInHierarchy()) buttons.push_back(b);
  }
  if (buttons.empty()) return;
  const eng::Button& button = *buttons.at(static_cast<size_t>(Uniform(0, static_cast<int>(buttons.size()) - 1)));
  const eng::Canvas* canvas = nullptr;
  for (const eng::GameObject* o = &button.gameObject(); o && !canvas; o = o->parent()) {
    canvas = o->GetComponent<eng::Canvas>();
  }
  const auto* rect = button.gameObject().GetComponent<eng::RectTransform>();
  if (!canvas || !rect) return;
  platform_.TapNow(world_.ui().CanvasToScreen(*canvas, rect->CanvasRect().center()));
  Step(1);
  ++counts_.buttonTaps;
}

void GamePlayer::Act() {
  ++counts_.actions;
  const int roll = Uniform(0, 99);
  if (roll < 55) {
    PressTowardsTheSolution();
  } else if (roll < 72) {
    PressARandomPart();
  } else if (roll < 88) {
    TapARandomButton();
  } else if (roll < 92) {
    PressSpace();
  }
  // A player's pace: a fold takes twelve frames, a touch follows a moment later.
  Step(Uniform(4, 30));
}

bool GamePlayer::PlayLevel(int actionLimit, bool answerPopups) {
  GameManager* m = manager();
  if (!m) return false;
  const int start = m->CurrentLevel();
  for (int i = 0; i < actionLimit; ++i) {
    // A popup over the paper (an offer, the rating, a warning) takes the presses: a player
    // answers it now and then.
    if (answerPopups && i % 8 == 7) TapARandomButton();
    PressTowardsTheSolution();
    Step(Uniform(4, 20));
    m = manager();
    if (m && m->CurrentLevel() != start) return true;
    // The end-of-level sequence takes two seconds of game time.
    if (GameController* c = controller(); c && c->IsPassed()) Step(150);
  }
  return false;
}

uint64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace endurance
