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
#include "services/ad_overlay.h"
#include "settings/item_status.h"
#include "settings/popup_credits.h"
#include "settings/settings_popup.h"
#include "shop/new_music_panel.h"
#include "shop/new_themes_panel.h"
#include "shop/offer_levels.h"
#include "shop/shop_manager.h"
#include "shop/shop_menu.h"
#include "shop/shop_store.h"
#include "shop/themes.h"
#include "shop/track.h"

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

GameManager* GamePlayer::manager() const {
  return world_.FindObjectOfType<GameManager>();
}
GameController* GamePlayer::controller() const {
  return manager() ? manager()->Controller() : nullptr;
}

int GamePlayer::Uniform(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(random_);
}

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
      if (!area->ContainsWorldPoint(p) || world_.ui().IsPointerOverUI(world_.camera().WorldToScreen(p)))
        continue;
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
  if (const editor::EditorScreen* editor = world_.FindObjectOfType<editor::EditorScreen>();
      editor && editor->IsOpen()) {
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
  while (same < history.size() && same < solution->groups.size() && history[same] == solution->groups[same])
    ++same;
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
  const Part* part =
      c->partList.at(static_cast<size_t>(Uniform(0, static_cast<int>(c->partList.size()) - 1))).get();
  if (part && TapPart(*part)) ++counts_.randomPresses;
}

void GamePlayer::TapARandomButton() {
  std::vector<eng::Button*> buttons;
  for (eng::Button* b : world_.FindObjectsOfType<eng::Button>()) {
    // A language is a choice made once, not a press of play: it rebuilds the whole screen
    // through the start-up scene (the language tests play that on their own).
    const eng::GameObject* parent = b->gameObject().parent();
    if (parent && parent->parent() && parent->parent()->name() == "Popup Settings" &&
        b->gameObject().name().rfind("Language ", 0) == 0) {
      continue;
    }
    if (b->IsInteractable() && b->gameObject().activeInHierarchy()) buttons.push_back(b);
  }
  if (buttons.empty()) return;
  if (TapButton(*buttons.at(static_cast<size_t>(Uniform(0, static_cast<int>(buttons.size()) - 1)))))
    ++counts_.buttonTaps;
}

bool GamePlayer::TapButton(const eng::Button& button) {
  const eng::Canvas* canvas = nullptr;
  for (const eng::GameObject* o = &button.gameObject(); o && !canvas; o = o->parent()) {
    canvas = o->GetComponent<eng::Canvas>();
  }
  const auto* rect = button.gameObject().GetComponent<eng::RectTransform>();
  if (!canvas || !rect) return false;
  platform_.TapNow(world_.ui().CanvasToScreen(*canvas, rect->CanvasRect().center()));
  Step(1);
  return true;
}

bool GamePlayer::CloseAShownAd() {
  const eng::GameObject* close = world_.Find(services::AdOverlay::kCloseName);
  const eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr;
  return button && button->IsInteractable() && TapButton(*button);
}

bool GamePlayer::CloseAnOpenSettingsPopup() {
  bool closed = false;
  if (SettingsPopup* settings = world_.FindObjectOfType<SettingsPopup>(); settings && settings->IsOpen()) {
    settings->Close();
    closed = true;
  }
  if (PopupCredits* credits = world_.FindObjectOfType<PopupCredits>();
      credits && credits->gameObject().activeInHierarchy()) {
    credits->Close();
    closed = true;
  }
  if (closed) Step(1);
  return closed;
}

bool GamePlayer::CloseAnOpenShop() {
  const ShopMenu* menu = world_.FindObjectOfType<ShopMenu>();
  if (!menu || !menu->gameObject().activeInHierarchy()) return false;
  const eng::GameObject* box = menu->box.get();
  const eng::GameObject* close = box ? box->FindChild("Close") : nullptr;
  const eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr;
  if (!button || !button->IsInteractable() || !TapButton(*button)) return false;
  Step(30);  // the dialog slides away in a quarter of a second
  return true;
}

bool GamePlayer::AnswerAnOpenOffer() {
  std::vector<const eng::Button*> answers;
  if (const NewMusicPanel* music = world_.FindObjectOfType<NewMusicPanel>()) {
    for (const eng::Button* b : {music->unlockButton.get(), music->cancelButton.get()}) {
      if (b && b->gameObject().activeInHierarchy() && b->IsInteractable()) answers.push_back(b);
    }
  }
  if (const NewThemesPanel* themes = world_.FindObjectOfType<NewThemesPanel>()) {
    const eng::Button* take = themes->unlockButton.get();
    if (take && take->gameObject().activeInHierarchy() && take->IsInteractable()) answers.push_back(take);
    // Declining a theme offer is closing its popup: any other button on it.
    for (const eng::Button* b : world_.FindObjectsOfType<eng::Button>()) {
      bool onPanel = false;
      for (const eng::GameObject* o = &b->gameObject(); o && !onPanel; o = o->parent())
        onPanel = o == &themes->gameObject();
      if (onPanel && b != take && b->IsInteractable()) answers.push_back(b);
    }
  }
  if (answers.empty()) return false;
  if (TapButton(*answers.at(static_cast<size_t>(Uniform(0, static_cast<int>(answers.size()) - 1)))))
    ++counts_.offersAnswered;
  return true;
}

void GamePlayer::ShopAct() {
  ++counts_.actions;
  ShopManager* shop = world_.FindObjectOfType<ShopManager>(true);
  const int roll = Uniform(0, 99);
  if (roll < 30 && AnswerAnOpenOffer()) {
  } else if (roll < 55 && shop) {
    std::vector<int> choices;
    for (int i = 0; i < shop->TrackCount(); ++i) {
      if (ShopStore::LoadTrackStatus(i) >= static_cast<int>(ItemStatus::Unlocked)) choices.push_back(i);
    }
    if (!choices.empty()) {
      shop->SelectTrack(choices.at(static_cast<size_t>(Uniform(0, static_cast<int>(choices.size()) - 1))));
      ++counts_.shopSelections;
    }
  } else if (roll < 80 && shop) {
    std::vector<int> choices;
    for (int i = 0; i < static_cast<int>(shop->themesList.size()); ++i) {
      if (ShopStore::LoadThemesStatus(i) >= static_cast<int>(ItemStatus::Unlocked)) choices.push_back(i);
    }
    if (!choices.empty()) {
      shop->SelectTheme(choices.at(static_cast<size_t>(Uniform(0, static_cast<int>(choices.size()) - 1))));
      ++counts_.shopSelections;
    }
  } else if (roll < 88 && shop) {
    // A locked card unlocked from the shop (the reward arrives at once without an ad network).
    for (const eng::Ref<Track>& ref : shop->trackList) {
      if (Track* card = ref.get();
          card && ShopStore::LoadTrackStatus(card->TrackIndex()) == static_cast<int>(ItemStatus::Locked)) {
        card->Unlock();
        break;
      }
    }
    for (const eng::Ref<Themes>& ref : shop->themesList) {
      if (Themes* card = ref.get();
          card && ShopStore::LoadThemesStatus(card->ThemesIndex()) == static_cast<int>(ItemStatus::Locked)) {
        card->Unlock();
        break;
      }
    }
  } else {
    // Offer levels are won by their solution, so their end sequence plays out; others are
    // skipped to reach the next offer sooner.
    GameManager* m = manager();
    const int level = m ? m->CurrentLevel() : 0;
    const bool offerLevel = OfferPosition(GameManager::unlockMusicLevels, level) >= 0 ||
                            OfferPosition(GameManager::unlockThemesLevels, level) >= 0;
    if (offerLevel || roll >= 97) {
      PressTowardsTheSolution();
    } else {
      PressSpace();
    }
  }
  Step(Uniform(1, 12));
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
    // An ad over the paper (a card's unlock tapped at random) is closed, as a player keen to
    // play on would.
    if (CloseAShownAd()) continue;
    if (CloseAnOpenSettingsPopup() || CloseAnOpenShop()) continue;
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
