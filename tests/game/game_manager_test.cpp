// The level manager through the real components: building by number, the win and the
// end-of-level sequence on its clock, NextLevel from every caller, the popups it opens.
#include <climits>
#include <cmath>
#include <set>
#include <string_view>

#include "engine/audio_clip.h"
#include "engine/audio_mixer.h"
#include "game/level_flow_fixture.h"

namespace level_flow {
namespace {

using host::HapticPattern;

TEST_F(LevelFlow, FreshInstallBuildsLevelOneLabelsAndSavesIt) {
  AddTemplates({1, 2});
  Build();
  EXPECT_EQ(manager->CurrentLevel(), 1);
  EXPECT_EQ(manager->TemplateNumber(), 1);
  EXPECT_EQ(Label(), "Level 1");
  EXPECT_EQ(Saved(), 1);
  // The picture inside the level waits hidden; its copy lies under the paper on "Default".
  eng::GameObject* image = manager->Level()->FindChild("Image");
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->activeSelf());
  const auto* copy = manager->ImageClone()->GetComponent<eng::SpriteRenderer>();
  EXPECT_EQ(copy->sortingLayerName(), "Default");
  EXPECT_EQ(copy->sortingOrder(), 7);
  // The gray shadow sits under the picture, its mask taking the picture's outline.
  ASSERT_EQ(image->children().size(), 1u);
  const auto* mask = image->children()[0]->GetComponent<eng::SpriteMask>();
  const auto* picture = image->GetComponent<eng::SpriteRenderer>();
  ASSERT_TRUE(mask && picture);
  EXPECT_EQ(mask->sprite, picture->sprite);
}

struct FoldBackCase {
  int saved;
  int templateNumber;
};
class FoldBack : public LevelFlow, public testing::WithParamInterface<FoldBackCase> {};

TEST_P(FoldBack, NumbersBeyondTheTemplatesFoldBackBy190AndKeepTheirOwnNumber) {
  AddTemplates({1, 11, 200});
  prefs.SetInt("CurrentLevel", GetParam().saved);
  Build();
  EXPECT_EQ(manager->TemplateNumber(), GetParam().templateNumber);
  EXPECT_EQ(Label(), "Level " + std::to_string(GetParam().saved));
  EXPECT_EQ(Saved(), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Levels, FoldBack,
                         testing::Values(FoldBackCase{201, 11}, FoldBackCase{391, 11}, FoldBackCase{200, 200},
                                         FoldBackCase{11, 11}));

// Templates 1..200 as the shipped ones run; each look-up that misses reaches the provider.
class KnownTemplates : public LevelFlow {
 protected:
  void SetUp() override {
    LevelFlow::SetUp();
    std::set<int> all;
    for (int n = 1; n <= 200; ++n) all.insert(n);
    AddTemplates(all);
    world.SetResourceProvider([this](eng::World&, std::string_view) -> eng::GameObject* {
      ++misses;
      return nullptr;
    });
  }
  int misses = 0;
};

TEST_F(KnownTemplates, TheLargestNumberFoldsBackInAFewLookUps) {
  struct Case {
    int index;
    int known;  // lastTemplate
    int start;
  };
  // Within 64 steps of 190 above the end each number is asked for; beyond, the search starts at
  // the first fold-back at or below the end. INT_MAX = 200 + 87 + 190 * 11302544 starts at 97.
  constexpr int kWindow = 200 + 190 * GameManager::MAX_FOLD_LOOKUPS;
  for (const Case& c : {Case{391, 200, 391}, Case{kWindow, 200, kWindow}, Case{kWindow + 1, 200, 11},
                        Case{kWindow + 190, 200, 200}, Case{200, 200, 200}, Case{INT_MAX, 200, 97},
                        Case{INT_MAX, 0, INT_MAX}, Case{INT_MIN, 200, INT_MIN}}) {
    EXPECT_EQ(GameManager::FoldBackStart(c.index, c.known), c.start)
        << c.index << " with lastTemplate " << c.known;
  }
  lastTemplate = 200;
  prefs.SetInt("CurrentLevel", INT_MAX);
  Build();
  EXPECT_EQ(manager->TemplateNumber(), 97);
  EXPECT_EQ(Label(), "Level 2147483647");
  EXPECT_EQ(Saved(), INT_MAX);
  EXPECT_EQ(misses, 0) << "the search starts at the first fold-back that can exist";
}

TEST_F(KnownTemplates, ThreeNinetyOneBuildsElevenWhetherOrNotTheEndIsKnown) {
  // An end known too low (a host that has not every file yet) still finds 11 by asking.
  for (int known : {200, 0, 1}) {
    SCOPED_TRACE("lastTemplate " + std::to_string(known));
    lastTemplate = known;
    misses = 0;
    prefs.SetInt("CurrentLevel", 391);
    Build();
    EXPECT_EQ(manager->TemplateNumber(), 11);
    EXPECT_EQ(Label(), "Level 391");
    EXPECT_EQ(Saved(), 391);
    EXPECT_EQ(misses, 2) << "391 and 201 are asked for, then 11 is found";
    world.Destroy(manager->gameObject());
    Frame();
  }
}

TEST_F(KnownTemplates, WithoutTheEndKnownTheSearchIsBounded) {
  prefs.SetInt("CurrentLevel", INT_MAX);
  eng::LogCapture log;
  Build();
  EXPECT_LE(misses, GameManager::MAX_FOLD_LOOKUPS);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no level template for level 2147483647"));
  EXPECT_EQ(manager->TemplateNumber(), 1);
  EXPECT_EQ(Label(), "Level 2147483647");
  EXPECT_EQ(Saved(), INT_MAX);
}

TEST_F(KnownTemplates, NextLevelAtTheLargestNumberStaysThere) {
  lastTemplate = 200;
  prefs.SetInt("CurrentLevel", INT_MAX);
  Build();
  PressSpace();
  EXPECT_EQ(manager->CurrentLevel(), INT_MAX);
  EXPECT_EQ(manager->TemplateNumber(), 97);
  EXPECT_EQ(Label(), "Level 2147483647");
  EXPECT_EQ(Saved(), INT_MAX);
  ASSERT_NE(manager->Controller(), nullptr) << "a level is in play again";
}

TEST_F(KnownTemplates, AStoredNumberBelowOneStartsLevelOneWithOneWarning) {
  for (int stored : {0, -5, INT_MIN}) {
    SCOPED_TRACE(stored);
    lastTemplate = 200;
    misses = 0;
    prefs.SetInt("CurrentLevel", stored);
    eng::LogCapture log;
    Build();
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "is not a level number"), 1);
    EXPECT_EQ(manager->CurrentLevel(), 1);
    EXPECT_EQ(manager->TemplateNumber(), 1);
    EXPECT_EQ(Label(), "Level 1");
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(misses, 0);
    world.Destroy(manager->gameObject());
    Frame();
  }
}

TEST_F(LevelFlow, ANumberThatFoldsBelowOneIsReportedAndLevelOneStandsIn) {
  AddTemplates({1});
  prefs.SetInt("CurrentLevel", 150);
  eng::LogCapture log;
  Build();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no level template for level 150"));
  EXPECT_EQ(manager->TemplateNumber(), 1);
  EXPECT_EQ(Label(), "Level 150");
  EXPECT_EQ(Saved(), 150);
}

TEST_F(LevelFlow, TheEndSequenceRunsOnItsClockAndAdvancesOnceAtTwoSeconds) {
  AddTemplates({1, 2});
  Build();
  haptics.Clear();
  Win();
  ASSERT_TRUE(manager->IsEnding());
  eng::GameObject* level = manager->Level();
  eng::GameObject* copy = manager->ImageClone();
  const glm::vec3 scaleAtWin = copy->transform().localScale();
  EXPECT_TRUE(manager->blockPanel->activeSelf());
  EXPECT_EQ(haptics.played().back(), HapticPattern::Warning);
  EXPECT_TRUE(manager->confetti->IsPlaying());
  EXPECT_TRUE(level->FindChild("Image")->activeSelf());
  EXPECT_EQ(copy->GetComponent<eng::SpriteRenderer>()->sortingLayerName(), "Image");

  // A clock from the frame the win was taken. A step started by a completion begins at that
  // frame, so a chain of steps may run up to a frame late per link.
  const double start = world.time();
  auto runTo = [&](double seconds) {
    while (world.time() - start < seconds - 1e-9) Frame();
  };
  runTo(0.2);
  EXPECT_NEAR(level->transform().position().y, 0.5f, 1e-4f);
  runTo(0.75 + 3 * kFrame);
  EXPECT_NEAR(copy->transform().localScale().x, scaleAtWin.x + 0.10f, 1e-4f);
  runTo(1.0 + 2 * kFrame);
  EXPECT_NEAR(level->transform().position().y, -10.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(level->transform().EulerZ()), 180.0f, 1e-2f);
  EXPECT_NEAR(copy->transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(copy->transform().position().y, 0.5f, 1e-4f);
  runTo(1.95);
  EXPECT_EQ(manager->CurrentLevel(), 1);
  EXPECT_TRUE(manager->blockPanel->activeSelf());
  ASSERT_TRUE(manager->confetti->IsPlaying()) << "still falling when the level is left";
  runTo(2.0 + 2 * kFrame);
  EXPECT_EQ(manager->CurrentLevel(), 2);
  EXPECT_EQ(Saved(), 2);
  EXPECT_FALSE(manager->blockPanel->activeSelf());
  EXPECT_FALSE(manager->confetti->IsPlaying()) << "the confetti of the level left falls over the next";
  EXPECT_FALSE(manager->IsEnding());
  // The win stays reported for the life of the old level, but only the next build reopened the
  // gate: nothing more happens.
  Frame(240);
  EXPECT_EQ(manager->CurrentLevel(), 2);
}

// A clip of one constant level, so the mix tells which effect sounds.
eng::AudioClipPtr ClipAt(float value) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->sampleRate = eng::AudioMixer::kSampleRate;
  clip->channels = 1;
  clip->samples.assign(eng::AudioMixer::kSampleRate, value);  // a second
  return clip;
}

TEST_F(LevelFlow, TheWinSoundsTheSuccessEffect) {
  AddTemplates({1, 2});
  Build();
  eng::DefaultMixer().StopAll();
  eng::DefaultMixer().SetMasterVolume(1.0f);
  // The folds are silent, so what is heard after the win is the win's own effect.
  constexpr float kSuccess = 0.375f;
  sound->foldSound = ClipAt(0.0f);
  sound->unfoldSound = ClipAt(0.0f);
  sound->successSound = ClipAt(kSuccess);
  Win();
  ASSERT_TRUE(manager->IsEnding());
  float out[2 * 16];
  eng::DefaultMixer().Mix(out, 16);
  EXPECT_FLOAT_EQ(out[0], kSuccess);
  eng::DefaultMixer().StopAll();
}

TEST_F(LevelFlow, SpaceInPlayAdvancesOneLevelAtOnce) {
  AddTemplates({1, 2, 3});
  Build();
  eng::GameObject* old = manager->Level();
  PressSpace();
  EXPECT_EQ(manager->CurrentLevel(), 2);
  EXPECT_EQ(Saved(), 2);
  EXPECT_EQ(Label(), "Level 2");
  Frame();
  EXPECT_NE(world.Find("Lv1(Clone)"), old);
  EXPECT_EQ(world.FindObjectsOfType<GameController>().size(), 1u);
}

class SpaceDuringTheSequence : public LevelFlow, public testing::WithParamInterface<double> {};

TEST_P(SpaceDuringTheSequence, AdvancesExactlyOnceAndTheSequenceEndsSilently) {
  AddTemplates({1, 2, 3});
  Build();
  Win();
  const double start = world.time();
  while (world.time() - start < GetParam()) Frame();
  PressSpace();
  EXPECT_EQ(manager->CurrentLevel(), 2);
  Frame(200);  // well past where the sequence would have called NextLevel
  EXPECT_EQ(manager->CurrentLevel(), 2);
  EXPECT_EQ(Saved(), 2);
  EXPECT_FALSE(manager->IsEnding());
}

// At the win itself, during the rise, half way, and in the sequence's very last frames.
INSTANTIATE_TEST_SUITE_P(Moments, SpaceDuringTheSequence, testing::Values(0.0, 0.1, 1.0, 1.98));

TEST_F(LevelFlow, TheRatingPopupOpensOnlyOnArrivingAtSix) {
  AddTemplates({5, 6, 7});
  prefs.SetInt("CurrentLevel", 6);
  Build();
  EXPECT_FALSE(manager->popupRate->activeSelf()) << "a run that starts on 6 does not ask";
  PressSpace();
  EXPECT_FALSE(manager->popupRate->activeSelf());
}

TEST_F(LevelFlow, ArrivingAtSixThroughNextLevelOpensTheRatingPopup) {
  AddTemplates({5, 6});
  prefs.SetInt("CurrentLevel", 5);
  Build();
  manager->NextLevel();
  EXPECT_TRUE(manager->popupRate->activeSelf());
}

TEST_F(LevelFlow, TheNoInternetPopupFollowsReachabilityWithinAFrame) {
  AddTemplates({1});
  Build();
  EXPECT_FALSE(manager->popupNoInternet->activeSelf());
  reachability.SetReachable(false);
  Frame();
  EXPECT_TRUE(manager->popupNoInternet->activeSelf());
  Frame(3);
  EXPECT_TRUE(manager->popupNoInternet->activeSelf());
  reachability.SetReachable(true);
  Frame();
  EXPECT_FALSE(manager->popupNoInternet->activeSelf());
}

TEST_F(LevelFlow, TheClosedNoInternetPopupStaysClosedUntilTheNextLoss) {
  AddTemplates({1, 2});
  Build();
  reachability.SetReachable(false);
  Frame();
  ASSERT_TRUE(manager->popupNoInternet->activeSelf());
  manager->CloseNoInternetPopup();
  Frame(30);
  EXPECT_FALSE(manager->popupNoInternet->activeSelf()) << "closed, it stays closed while still offline";
  // Play goes on offline: a win moves on to the next level.
  Win();
  Frame(150);
  EXPECT_EQ(manager->CurrentLevel(), 2);
  EXPECT_FALSE(manager->popupNoInternet->activeSelf());
  reachability.SetReachable(true);
  Frame();
  EXPECT_FALSE(manager->popupNoInternet->activeSelf());
  reachability.SetReachable(false);
  Frame();
  EXPECT_TRUE(manager->popupNoInternet->activeSelf()) << "the next loss shows it again";
}

// Templates that are there only once their content has arrived, as on a host that fetches files.
class ArrivingLevels : public LevelFlow {
 protected:
  void SetUp() override {
    LevelFlow::SetUp();
    AddTemplates({1, 2, 3}, false);
    world.SetResourceProvider([this](eng::World&, std::string_view path) -> eng::GameObject* {
      const int n = Number(path);
      return arrived.count(n) && unregistered.count(n) ? unregistered[n] : nullptr;
    });
    world.SetResourcePrefetcher(
        [this](eng::World&, std::string_view path) { return unregistered.count(Number(path)) > 0; });
    world.SetResourceReadiness([this](eng::World&, std::string_view path) {
      asked.insert(Number(path));
      return arrived.count(Number(path)) > 0;
    });
  }
  static int Number(std::string_view path) {
    return std::stoi(std::string(path.substr(path.rfind("Lv") + 2)));
  }
  std::set<int> arrived;
  std::set<int> asked;
};

TEST_F(ArrivingLevels, TheFirstLevelIsBuiltOnceItsContentHasArrived) {
  prefs.SetInt("CurrentLevel", 2);
  Build();
  Frame(10);
  EXPECT_EQ(manager->Level(), nullptr) << "no level without its content";
  EXPECT_TRUE(asked.count(2));
  arrived.insert(2);
  Frame(2);
  ASSERT_NE(manager->Level(), nullptr);
  EXPECT_EQ(manager->CurrentLevel(), 2);
  EXPECT_EQ(Label(), "Level 2");
  EXPECT_EQ(Saved(), 2);
}

TEST_F(ArrivingLevels, TheNextLevelWaitsForItsContentAndThenAdvancesOnce) {
  arrived.insert(1);
  Build();
  Win();
  EXPECT_TRUE(asked.count(2)) << "the win sends for the next level";
  Frame(300);  // well past the sequence's two seconds
  EXPECT_EQ(manager->CurrentLevel(), 1);
  EXPECT_TRUE(manager->IsWaitingForLevel());
  EXPECT_TRUE(manager->blockPanel->activeSelf()) << "the sequence's last picture holds";
  PressSpace();  // while waiting: no second advance
  arrived.insert(2);
  Frame(2);
  EXPECT_EQ(manager->CurrentLevel(), 2);
  EXPECT_EQ(Saved(), 2);
  EXPECT_FALSE(manager->IsWaitingForLevel());
  EXPECT_FALSE(manager->blockPanel->activeSelf());
  Frame(200);
  EXPECT_EQ(manager->CurrentLevel(), 2);
}

TEST_F(LevelFlow, ALostFoldIsNoWin) {
  AddTemplates({1, 2});
  Build();
  const Sheet s = Parts();
  Press(*s.b);
  Press(*s.a);  // b then a: a ends above b
  Frame(120);   // the shake and the unfold
  EXPECT_FALSE(manager->IsEnding());
  EXPECT_EQ(manager->CurrentLevel(), 1);
  EXPECT_EQ(manager->Controller()->HistorySize(), 0u);
}

}  // namespace
}  // namespace level_flow

namespace level_flow {
namespace {

TEST_F(LevelFlow, ATapInTheFrameAfterTheNextLevelIsBuiltIsDroppedAndPlayGoesOn) {
  AddTemplates({1, 2});
  Build();
  manager->NextLevel();
  const Sheet s = Parts();
  const glm::vec2 screen = world.camera().WorldToScreen(glm::vec2(s.a->transform().position()));
  world.input().PointerDown(screen);
  world.input().PointerUp(screen);
  Frame();  // the press comes before the new parts start
  Frame(30);
  EXPECT_TRUE(manager->Controller()->IsCoroutineAllow());
  EXPECT_EQ(manager->Controller()->HistorySize(), 0u);
  world.input().PointerDown(screen);
  world.input().PointerUp(screen);
  Frame(30);
  EXPECT_EQ(manager->Controller()->HistorySize(), 1u) << "the next tap folds";
}

}  // namespace
}  // namespace level_flow

namespace level_flow {
namespace {

TEST_F(LevelFlow, TheWinReadsAheadTheTemplateTheNextLevelWillBeBuiltFrom) {
  AddTemplates({1, 200});
  // A library with level 11 on disk, not yet read: the read ahead finds it by folding back.
  std::vector<std::string> asked;
  world.SetResourcePrefetcher([&asked](eng::World&, std::string_view path) {
    asked.emplace_back(path);
    return path == "Prefabs/Level/Lv11";
  });
  prefs.SetInt("CurrentLevel", 200);
  Build();
  EXPECT_TRUE(asked.empty()) << "nothing is read ahead during play";
  Win();
  EXPECT_EQ(asked, (std::vector<std::string>{"Prefabs/Level/Lv201", "Prefabs/Level/Lv11"}));
}

}  // namespace
}  // namespace level_flow
