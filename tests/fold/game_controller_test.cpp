// GameController through real parts and groups: press routing, the unfold chains, the shake
// after a wrong complete fold, the win flag, the UI filter and the feedback gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "fold/level_fixture.h"
#include "host/haptics.h"
#include "platform/headless/headless_platform.h"
#include "services/recording_haptics.h"
#include "settings/haptic_manager.h"
#include "settings/sound_manager.h"

namespace {

using fold_test::LevelBuilder;
using fold_test::RunFrames;
using fold_test::RunUntil;
using host::HapticPattern;
using Played = std::vector<HapticPattern>;

eng::AudioClipPtr SilentClip(const char* name) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = name;
  clip->samples.assign(48000 * 2, 0.0f);  // one second, far longer than any test
  return clip;
}

// Three groups in a chain X -> Y -> Z, and W waiting for Z, so folding X, Y, Z is not yet
// complete. Each group has its own part; `loose` is in no group.
struct ControllerTest : ::testing::Test {
  services::RecordingHaptics haptics;
  eng::World world;
  std::unique_ptr<LevelBuilder> level;
  Part* px = nullptr;
  Part* py = nullptr;
  Part* pz = nullptr;
  Part* pw = nullptr;
  Part* loose = nullptr;
  FoldGroup* x = nullptr;
  FoldGroup* y = nullptr;
  FoldGroup* z = nullptr;
  FoldGroup* w = nullptr;

  ControllerTest() { host::SetCurrentHaptics(&haptics); }
  ~ControllerTest() override { host::SetCurrentHaptics(nullptr); }

  void AddGameManager() {
    eng::GameObject& manager = world.CreateObject("Game Manager");
    manager.AddComponent<HapticManager>();
    SoundManager& sounds = manager.AddComponent<SoundManager>();
    sounds.foldSound = SilentClip("fold");
    sounds.unfoldSound = SilentClip("unfold");
  }

  GameController& controller() { return level->controller; }

  void BuildChain(bool withW = true) {
    level = std::make_unique<LevelBuilder>(world);
    px = &level->AddPart("x", {-2.0f, 0.0f}, 0);
    py = &level->AddPart("y", {0.0f, 0.0f}, 0);
    pz = &level->AddPart("z", {2.0f, 0.0f}, 0);
    loose = &level->AddPart("loose", {0.0f, -3.0f}, 0);
    RotationAxis& line = level->AddAxis("row", {-4.0f, 0.75f, 0.0f}, {4.0f, 0.75f, 0.0f});
    x = &level->AddGroup("x", {px}, line);
    y = &level->AddGroup("y", {py}, line);
    z = &level->AddGroup("z", {pz}, line);
    LevelBuilder::Link(*x, *y);
    LevelBuilder::Link(*y, *z);
    if (withW) {
      pw = &level->AddPart("w", {0.0f, 3.0f}, 0);
      RotationAxis& top = level->AddAxis("top", {-4.0f, 3.75f, 0.0f}, {4.0f, 3.75f, 0.0f});
      w = &level->AddGroup("w", {pw}, top);
      LevelBuilder::Link(*z, *w);
    }
    RunFrames(world, 1);
  }

  // A press as the part receives it, then frames until the gate opens again.
  int PressAndSettle(Part& part) {
    world.DeliverPress(part);
    return RunUntil(world, [&] { return controller().IsCoroutineAllow(); });
  }
  std::vector<int> Statuses() const {
    std::vector<int> s;
    for (const FoldGroup* g : {x, y, z, w}) {
      if (g) s.push_back(g->GetStatus());
    }
    return s;
  }
};

TEST_F(ControllerTest, PressFoldsFirstFoldableGroupInListOrder) {
  level = std::make_unique<LevelBuilder>(world);
  Part& shared = level->AddPart("shared", {0.0f, -1.0f}, 0);
  RotationAxis& line = level->AddAxis("l", {-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f});
  FoldGroup& first = level->AddGroup("first", {&shared}, line);
  FoldGroup& second = level->AddGroup("second", {&shared}, line);
  RunFrames(world, 1);

  ASSERT_GT(PressAndSettle(shared), 0);
  EXPECT_EQ(first.GetStatus(), 1);
  EXPECT_EQ(second.GetStatus(), 0);
  EXPECT_EQ(controller().HistorySize(), 1u);
  // The first is folded now, so the same part's next press goes to the second.
  ASSERT_GT(PressAndSettle(shared), 0);
  EXPECT_EQ(first.GetStatus(), 1);
  EXPECT_EQ(second.GetStatus(), 1);
}

TEST_F(ControllerTest, PressOnWaitingPartWithNothingFoldedDoesNothing) {
  BuildChain();
  world.DeliverPress(*pz);
  EXPECT_TRUE(controller().IsCoroutineAllow());
  EXPECT_EQ(world.routines().RunningCount(), 0u);
  RunFrames(world, 20);
  EXPECT_EQ(Statuses(), (std::vector<int>{0, -1, -1, -1}));
  EXPECT_TRUE(pz->IsCoroutineAllow());
}

// X, Y, Z folded: a press on Y's part unfolds Z, then Y, with the gate closed in every frame
// between; a press on a part in no folded group unfolds what is left.
TEST_F(ControllerTest, PressOnFoldedPartUnfoldsBackToItsGroup) {
  AddGameManager();
  BuildChain();
  for (Part* p : {px, py, pz}) ASSERT_GT(PressAndSettle(*p), 0);
  ASSERT_EQ(controller().HistorySize(), 3u);
  ASSERT_EQ(Statuses(), (std::vector<int>{2, 2, 1, 0}));
  EXPECT_EQ(haptics.played(),
            (Played{HapticPattern::LightImpact, HapticPattern::LightImpact, HapticPattern::LightImpact}));
  haptics.Clear();

  world.DeliverPress(*py);
  int zUnfoldedAt = 0, yUnfoldedAt = 0;
  for (int frame = 1; frame < 200 && !controller().IsCoroutineAllow(); ++frame) {
    RunFrames(world, 1);
    if (!zUnfoldedAt && z->GetStatus() == 0) zUnfoldedAt = frame;
    if (!yUnfoldedAt && y->GetStatus() == 0) yUnfoldedAt = frame;
    if (!controller().IsCoroutineAllow()) continue;
    EXPECT_TRUE(yUnfoldedAt) << "gate opened in frame " << frame << " before Y was unfolded";
  }
  ASSERT_TRUE(controller().IsCoroutineAllow());
  EXPECT_GT(zUnfoldedAt, 0);
  EXPECT_GT(yUnfoldedAt, zUnfoldedAt);
  EXPECT_EQ(controller().HistorySize(), 1u);
  EXPECT_EQ(Statuses(), (std::vector<int>{1, 0, -1, -1}));
  EXPECT_EQ(haptics.played(), (Played{HapticPattern::MediumImpact, HapticPattern::MediumImpact}));
  EXPECT_TRUE(px->IsFaceUp());
  EXPECT_FALSE(py->IsFaceUp());
  EXPECT_FALSE(pz->IsFaceUp());

  // Y is foldable again, so Y's part would fold; the loose part is in no group: unfold the rest.
  ASSERT_GT(PressAndSettle(*loose), 0);
  EXPECT_EQ(controller().HistorySize(), 0u);
  EXPECT_EQ(Statuses(), (std::vector<int>{0, -1, -1, -1}));
}

TEST_F(ControllerTest, PressOnPartInNoFoldedGroupUnfoldsEverything) {
  BuildChain();
  for (Part* p : {px, py, pz}) ASSERT_GT(PressAndSettle(*p), 0);
  ASSERT_GT(PressAndSettle(*loose), 0);
  EXPECT_EQ(controller().HistorySize(), 0u);
  EXPECT_EQ(Statuses(), (std::vector<int>{0, -1, -1, -1}));
  for (const Part* p : {px, py, pz}) {
    EXPECT_EQ(p->GetSortingOrder(), 0);
    EXPECT_FALSE(p->IsFaceUp());
  }
}

TEST_F(ControllerTest, PressWhileOperationRunsIsDropped) {
  BuildChain();
  world.DeliverPress(*px);
  RunFrames(world, 3);
  world.DeliverPress(*px);  // would unfold X at once if taken
  world.DeliverPress(*loose);
  RunUntil(world, [&] { return controller().IsCoroutineAllow(); });
  EXPECT_EQ(controller().HistorySize(), 1u);
  EXPECT_EQ(x->GetStatus(), 1);
  RunFrames(world, 5);
  EXPECT_EQ(world.routines().RunningCount(), 0u);
}

// A complete fold whose win condition fails: one failure haptic, the paper's root swings to
// -0.2, +0.2, -0.2 and 0 in 0.1 s steps, then every group unfolds, most recent first; presses
// during all of it are dropped and the gate stays closed until the history is empty.
TEST_F(ControllerTest, WrongCompleteFoldShakesThenUnfoldsEverything) {
  AddGameManager();
  BuildChain(/*withW=*/false);
  level->SetWinCondition({px, py});  // both end at order 1: equal orders fail
  ASSERT_GT(PressAndSettle(*px), 0);
  ASSERT_GT(PressAndSettle(*py), 0);
  ASSERT_GT(PressAndSettle(*pz), 0);
  ASSERT_EQ(px->GetSortingOrder(), py->GetSortingOrder());
  haptics.Clear();

  eng::GameObject& paper = level->paper;
  std::vector<float> xs;   // paper x at the end of each frame after the shake started
  size_t firstUnfold = 0;  // frame index at which the first medium haptic played
  bool gateSeenOpen = false;
  RunFrames(world, 1);  // the solved test runs and the shake starts
  ASSERT_EQ(haptics.played(), (Played{HapticPattern::Failure}));
  ASSERT_FALSE(controller().IsCoroutineAllow());
  for (int frame = 1; frame <= 200 && controller().HistorySize() > 0; ++frame) {
    if (frame % 5 == 0) world.DeliverPress(frame % 2 ? *px : *loose);
    RunFrames(world, 1);
    xs.push_back(paper.transform().position().x);
    if (!firstUnfold && haptics.played().size() > 1) firstUnfold = xs.size();
    if (controller().HistorySize() > 0 && controller().IsCoroutineAllow()) gateSeenOpen = true;
  }
  ASSERT_EQ(controller().HistorySize(), 0u);
  EXPECT_FALSE(gateSeenOpen);
  EXPECT_TRUE(controller().IsCoroutineAllow());

  // Six frames of 1/60 s per 0.1 s step.
  ASSERT_GT(xs.size(), 24u);
  EXPECT_NEAR(xs[2], -0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(xs[5], -0.2f);
  EXPECT_NEAR(xs[8], 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(xs[11], 0.2f);
  EXPECT_FLOAT_EQ(xs[17], -0.2f);
  EXPECT_FLOAT_EQ(xs[23], 0.0f);
  EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), -0.2f);
  EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 0.2f);
  EXPECT_EQ(firstUnfold, 24u);  // the unfold starts as the last move lands, 0.4 s in
  EXPECT_EQ(xs.back(), 0.0f);
  EXPECT_EQ(haptics.played(), (Played{HapticPattern::Failure, HapticPattern::MediumImpact,
                                      HapticPattern::MediumImpact, HapticPattern::MediumImpact}));
  EXPECT_EQ(Statuses(), (std::vector<int>{0, -1, -1}));
  EXPECT_FALSE(controller().IsPassed());

  // The next frames neither shake again nor start anything.
  RunFrames(world, 10);
  EXPECT_EQ(world.routines().RunningCount(), 0u);
  EXPECT_EQ(world.tweens().RunningCount(), 0u);
}

// With calmer motion the same wrong fold shakes a quarter as far in the same steps and time:
// the unfold starts on the same frame.
TEST_F(ControllerTest, CalmerMotionSoftensTheShakeAndKeepsItsTiming) {
  eng::SetReduceMotion(true);
  AddGameManager();
  BuildChain(/*withW=*/false);
  level->SetWinCondition({px, py});
  ASSERT_GT(PressAndSettle(*px), 0);
  ASSERT_GT(PressAndSettle(*py), 0);
  ASSERT_GT(PressAndSettle(*pz), 0);
  haptics.Clear();
  std::vector<float> xs;
  size_t firstUnfold = 0;
  RunFrames(world, 1);
  for (int frame = 1; frame <= 200 && controller().HistorySize() > 0; ++frame) {
    RunFrames(world, 1);
    xs.push_back(level->paper.transform().position().x);
    if (!firstUnfold && haptics.played().size() > 1) firstUnfold = xs.size();
  }
  eng::SetReduceMotion(false);
  ASSERT_GT(xs.size(), 24u);
  EXPECT_FLOAT_EQ(xs[5], -0.05f);
  EXPECT_FLOAT_EQ(xs[11], 0.05f);
  EXPECT_FLOAT_EQ(xs[23], 0.0f);
  EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 0.05f);
  EXPECT_EQ(firstUnfold, 24u) << "the same 0.4 s before the unfold";
  EXPECT_EQ(controller().HistorySize(), 0u);
}

TEST_F(ControllerTest, WinFlagIsSetWhenConditionHoldsAndStays) {
  BuildChain(/*withW=*/false);
  py->SetSortingOrder(5);
  level->SetWinCondition({py, px});  // Y ends at 6, X at 1
  ASSERT_GT(PressAndSettle(*px), 0);
  ASSERT_GT(PressAndSettle(*py), 0);
  EXPECT_FALSE(controller().IsPassed());
  ASSERT_GT(PressAndSettle(*pz), 0);
  RunFrames(world, 1);
  EXPECT_TRUE(controller().IsPassed());
  EXPECT_EQ(world.tweens().RunningCount(), 0u);

  // A press that still reaches the controller unfolds; the win is final all the same.
  ASSERT_GT(PressAndSettle(*loose), 0);
  EXPECT_EQ(controller().HistorySize(), 0u);
  RunFrames(world, 5);
  EXPECT_TRUE(controller().IsPassed());
}

struct WinCase {
  const char* name;
  std::vector<int> orders;  // sorting orders of the condition's parts, in order
  bool wins;
};
void PrintTo(const WinCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckWinTest : public ControllerTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(CheckWinTest, PairsOfFirstAboveSecond) {
  level = std::make_unique<LevelBuilder>(world);
  std::vector<Part*> parts;
  for (size_t i = 0; i < GetParam().orders.size(); ++i) {
    parts.push_back(&level->AddPart(std::to_string(i), {static_cast<float>(i), 0.0f}, GetParam().orders[i]));
  }
  level->SetWinCondition(parts);
  RunFrames(world, 1);
  EXPECT_EQ(controller().CheckWin(), GetParam().wins);
}

INSTANTIATE_TEST_SUITE_P(Conditions, CheckWinTest,
                         ::testing::Values(WinCase{"Empty", {}, true}, WinCase{"Odd", {1, 2, 3}, true},
                                           WinCase{"Above", {3, 1}, true}, WinCase{"Equal", {2, 2}, false},
                                           WinCase{"Below", {1, 3}, false},
                                           WinCase{"SecondPairFails", {5, 1, 0, 4}, false},
                                           WinCase{"BothPairsHold", {5, 1, 4, 0}, true}),
                         [](const ::testing::TestParamInfo<WinCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(ControllerTest, WithoutGameManagerFoldsAndUnfoldsInSilence) {
  BuildChain();
  ASSERT_GT(PressAndSettle(*px), 0);
  ASSERT_GT(PressAndSettle(*loose), 0);
  EXPECT_EQ(x->GetStatus(), 0);
  EXPECT_TRUE(haptics.IsActive());
  EXPECT_TRUE(haptics.played().empty());
}

TEST_F(ControllerTest, WithGameManagerFoldAndUnfoldPlayTheirFeedback) {
  AddGameManager();
  BuildChain();
  eng::AudioSource* effects = SoundManager::AudioSrc();
  ASSERT_NE(effects, nullptr);

  world.DeliverPress(*px);
  EXPECT_EQ(haptics.played(), (Played{HapticPattern::LightImpact}));
  EXPECT_EQ(effects->PlayingOneShots(), 1);
  RunUntil(world, [&] { return controller().IsCoroutineAllow(); });

  world.DeliverPress(*loose);
  EXPECT_EQ(haptics.played(), (Played{HapticPattern::LightImpact, HapticPattern::MediumImpact}));
  EXPECT_EQ(effects->PlayingOneShots(), 2);
}

// A level kept as a template and instanced, as the level manager does: every reference of the
// copy must lead into the copy, so a press on a copied part folds the copied group only.
TEST_F(ControllerTest, InstancedTemplateLevelFoldsItsOwnCopies) {
  eng::GameObject& stored = world.CreateTemplate("Lv1");
  LevelBuilder original(world, &stored);
  Part& part = original.AddPart("a", {0.0f, -1.0f}, 2);
  RotationAxis& line = original.AddAxis("l", {-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f});
  FoldGroup& group = original.AddGroup("g", {&part}, line);
  original.SetWinCondition({&part, &part});

  eng::GameObject& copy = world.Instantiate(stored);
  RunFrames(world, 1);
  auto* copiedController = copy.GetComponentInChildren<GameController>();
  auto* copiedGroup = copy.GetComponentInChildren<FoldGroup>();
  ASSERT_NE(copiedController, nullptr);
  ASSERT_NE(copiedGroup, nullptr);
  ASSERT_EQ(copiedGroup->foldParts.size(), 1u);
  Part* copiedPart = copiedGroup->foldParts[0].get();
  ASSERT_NE(copiedPart, nullptr);
  EXPECT_NE(copiedPart, &part);
  EXPECT_EQ(copiedPart->gameController.get(), copiedController);
  EXPECT_EQ(copiedController->winCondition[0].get(), copiedPart);
  EXPECT_EQ(copiedGroup->rAxis->gameObject().parent()->parent(), &copy);
  ASSERT_NE(copiedGroup->rAxis->dashedLineClone().get(), nullptr);

  world.DeliverPress(*copiedPart);
  RunUntil(world, [&] { return copiedController->IsCoroutineAllow(); });
  EXPECT_EQ(copiedGroup->GetStatus(), 1);
  EXPECT_EQ(copiedPart->GetSortingOrder(), 3);
  EXPECT_EQ(group.GetStatus(), 0);
  EXPECT_EQ(part.gameObject().GetComponent<eng::SpriteRenderer>()->sortingOrder(),
            2);  // the template never starts
}

// --- presses through the engine's hit test ---------------------------------------------------

struct PressPathTest : ControllerTest {
  eng::HeadlessPlatform platform{world};
  glm::vec2 ScreenOf(const Part& p) const {
    const glm::vec3 c = p.gameObject().transform().position();
    return world.camera().WorldToScreen({c.x, c.y});
  }
  eng::GameObject& AddPanelOverEverything() {
    eng::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    eng::GameObject& panel = world.CreateObject("Panel", &canvas);
    auto& rect = panel.AddComponent<eng::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    panel.AddComponent<eng::Graphic>();
    return panel;
  }
};

TEST_F(PressPathTest, TapOnPartFoldsItsGroup) {
  BuildChain();
  platform.TapNow(ScreenOf(*px));
  platform.RunFrames(1);
  EXPECT_FALSE(controller().IsCoroutineAllow());
  EXPECT_FALSE(px->IsCoroutineAllow());
  platform.RunFrames(30);
  EXPECT_EQ(x->GetStatus(), 1);
  EXPECT_EQ(controller().HistorySize(), 1u);
}

TEST_F(PressPathTest, PressUnderUiWidgetIsDropped) {
  BuildChain();
  eng::GameObject& panel = AddPanelOverEverything();
  platform.RunFrames(1);

  // The part's own filter, with the pointer over the panel.
  world.input().PointerMove(ScreenOf(*px));
  ASSERT_TRUE(px->IsPointerOverUIObject());
  world.DeliverPress(*px);
  // And a real tap, which the engine's UI hit test takes first.
  platform.TapNow(ScreenOf(*px));
  platform.RunFrames(30);
  EXPECT_TRUE(px->IsCoroutineAllow());
  EXPECT_EQ(x->GetStatus(), 0);
  EXPECT_EQ(controller().HistorySize(), 0u);

  panel.SetActive(false);
  platform.RunFrames(1);
  EXPECT_FALSE(px->IsPointerOverUIObject());
  platform.TapNow(ScreenOf(*px));
  platform.RunFrames(30);
  EXPECT_EQ(x->GetStatus(), 1);
}

}  // namespace
