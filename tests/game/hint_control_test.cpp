// The hint button on a level in play: the part it pulses on a fresh level, after a right fold
// and after a wrong one, and when it stops.
#include "level/hint_control.h"

#include "game/level_flow_fixture.h"

namespace level_flow {
namespace {

class Hints : public LevelFlow {
 protected:
  void BuildWithHint() {
    AddTemplates({1, 2});
    Build();
    hint = &world.CreateObject("Hint Button").AddComponent<HintControl>();
    hint->gameManager = *manager;
    Frame();
  }
  // The glow the hint put over a part, when it shows.
  const eng::SpriteRenderer* Glow(const Part& part) const {
    const eng::GameObject* glow = part.gameObject().FindChild(HintControl::GLOW_OBJECT_NAME);
    return glow ? glow->GetComponent<eng::SpriteRenderer>() : nullptr;
  }
  HintControl* hint = nullptr;
};

TEST_F(Hints, AFreshLevelPulsesTheFirstFoldOfAWinningOrder) {
  BuildWithHint();
  const Sheet s = Parts();
  hint->ShowHint();
  EXPECT_EQ(hint->PulsingPart(), s.a);
  ASSERT_NE(Glow(*s.a), nullptr);
  EXPECT_EQ(Glow(*s.a)->sortingLayerName(), "Overlay");
  // It pulses: the glow's alpha rises and falls, then the glow goes.
  float highest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    Frame();
    if (const auto* glow = Glow(*s.a)) highest = std::max(highest, glow->color.a);
  }
  EXPECT_GT(highest, 0.4f);
  Frame(200);
  EXPECT_EQ(Glow(*s.a), nullptr);
  EXPECT_EQ(hint->PulsingPart(), nullptr);
}

TEST_F(Hints, AfterARightFoldItPointsAtTheNextAndAfterAWrongOneAtTheUnfold) {
  BuildWithHint();
  const Sheet s = Parts();
  Press(*s.a);
  hint->ShowHint();
  EXPECT_EQ(hint->PulsingPart(), s.b);
  EXPECT_EQ(hint->CurrentHint().kind, fold_rules::Hint::Kind::Fold);

  // A fresh level where b went first: no winning order extends that; pressing b takes it back.
  manager->NextLevel();
  Frame(2);
  const Sheet next = Parts();
  Press(*next.b);
  const fold_rules::Hint wrong = hint->CurrentHint();
  EXPECT_EQ(wrong.kind, fold_rules::Hint::Kind::Unfold);
  EXPECT_EQ(wrong.keep, 0u);
  hint->ShowHint();
  EXPECT_EQ(hint->PulsingPart(), next.b);
}

TEST_F(Hints, TheGlowStopsWhenThePaperMovesAndNothingShowsDuringTheSequence) {
  BuildWithHint();
  const Sheet s = Parts();
  hint->ShowHint();
  ASSERT_NE(Glow(*s.a), nullptr);
  manager->Controller()->HandlePress(*s.a);
  Frame(2);
  EXPECT_EQ(hint->PulsingPart(), nullptr);
  for (int i = 0; i < 60 && !manager->Controller()->IsCoroutineAllow(); ++i) Frame();
  Press(*s.b);
  for (int i = 0; i < 5 && !manager->IsEnding(); ++i) Frame();
  ASSERT_TRUE(manager->IsEnding());
  hint->ShowHint();
  EXPECT_EQ(hint->PulsingPart(), nullptr);
}

}  // namespace
}  // namespace level_flow
