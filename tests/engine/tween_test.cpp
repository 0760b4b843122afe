// Tweens, frame by frame: curves, the exact end value, completion actions, delays and targets.
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace {

// Quarter-second frames keep the expected values round.
constexpr double kStep = 0.25;

// The references are initialised from world, so world has to be declared first. The tweens belong
// to that world, which is why running its frames is enough to advance them.
struct TweenTest : ::testing::Test {
  eng::World world;
  eng::GameObject& box = world.CreateObject("box");
  eng::Tweener& tweens = world.tweens();

  // Four frames make one second, so a tween of duration 1 ends in the fourth.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }
  float X() const { return box.transform().position().x; }
};

TEST(EaseValue, LinearAndOutExpoCurves) {
  struct Case {
    eng::Ease ease;
    float t;
    float expected;
  };
  // The OutExpo numbers follow 1 - 2^(-10t): t = 0.1 gives 1 - 1/2, and t = 0.5 gives 1 - 1/32.
  // The last two rows lie outside 0 to 1 and expect the value at the nearer end.
  const Case cases[] = {
      {eng::Ease::Linear, 0.0f, 0.0f},  {eng::Ease::Linear, 0.3f, 0.3f},
      {eng::Ease::Linear, 1.0f, 1.0f},  {eng::Ease::OutExpo, 0.0f, 0.0f},
      {eng::Ease::OutExpo, 0.1f, 0.5f}, {eng::Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
      {eng::Ease::OutExpo, 1.0f, 1.0f},  // exactly 1, not 1 - 2^-10
      {eng::Ease::OutExpo, 2.0f, 1.0f}, {eng::Ease::Linear, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(eng::EaseValue(c.ease, c.t), c.expected, 1e-6f);
  }
  // The loop above lets a difference of 1e-6 pass; the end of the curve allows none.
  EXPECT_EQ(eng::EaseValue(eng::Ease::OutExpo, 1.0f), 1.0f);
}

TEST_F(TweenTest, ValuesPartWayFollowTheCurve) {
  eng::GameObject& expo = world.CreateObject("expo");
  tweens.MoveX(box, 4.0f, 1.0f);
  tweens.MoveX(expo, 4.0f, 1.0f).SetEase(eng::Ease::OutExpo);
  Frames(1);
  EXPECT_NEAR(X(), 1.0f, 1e-5f);
  // One frame is a quarter of the duration, so the exponent is -10 * 0.25 = -2.5 and the position
  // is about 3.29, while the linear box has only reached 1.
  EXPECT_NEAR(expo.transform().position().x, 4.0f * (1.0f - std::exp2(-2.5f)), 1e-5f);
  Frames(1);
  EXPECT_NEAR(X(), 2.0f, 1e-5f);
  EXPECT_NEAR(expo.transform().position().x, 4.0f * (1.0f - std::exp2(-5.0f)), 1e-5f);
}

TEST_F(TweenTest, TheLastStepSetsTheTargetExactlyThenRunsTheActionOnce) {
  // 1 + (0.35 - 1) * 1 is 0.350000024 in single precision: the end must not be computed.
  auto& group = world.CreateObject("panel").AddComponent<eng::CanvasGroup>();
  std::vector<float> seenByAction;
  // The action reads alpha at the moment it runs, so the recorded number also shows that the end
  // value was written before the action was called.
  tweens.Alpha(group, 0.35f, 1.0f).OnComplete([&] { seenByAction.push_back(group.alpha); });
  box.transform().SetPosition({3.0f, 0.0f, 0.0f});
  tweens.MoveX(box, 1e-7f, 0.5f);  // 3 + (1e-7 - 3) * 1 would be 0
  // After 0.75 seconds the box's half-second tween is over and the one-second fade is still
  // running, so no action may have been seen yet.
  Frames(3);
  EXPECT_TRUE(seenByAction.empty());
  // Compared without tolerance, one frame after the tween's end, so the exact target must also
  // have stayed in place.
  EXPECT_EQ(X(), 1e-7f);
  Frames(1);
  EXPECT_EQ(seenByAction, (std::vector<float>{0.35f}));
  EXPECT_EQ(tweens.RunningCount(), 0u);
  // Further frames give a finished tween the chance to run its action again, which would make the
  // list longer.
  Frames(3);
  EXPECT_EQ(seenByAction.size(), 1u);
}

TEST_F(TweenTest, AZeroDurationTweenLandsInTheNextTweenStep) {
  int done = 0;
  tweens.MoveX(box, 2.0f, 0.0f).OnComplete([&] { ++done; });
  // Starting the tween writes nothing by itself, not even with no duration to wait for; the value
  // changes in the next frame.
  EXPECT_EQ(X(), 0.0f);
  Frames(1);
  EXPECT_EQ(X(), 2.0f);
  EXPECT_EQ(done, 1);
}

struct EndCase {
  const char* label;
  // Receives everything a case could need to end both tweens; the lambdas leave the arguments they
  // do not use unnamed.
  std::function<void(eng::World&, eng::GameObject& target, eng::TweenId move, eng::TweenId fade)> stop;
};

TEST(TweenEnd, AStoppedOrDestroyedTargetEndsWithoutItsAction) {
  const EndCase cases[] = {
      {"destroyed in the frame before the tween step",
       [](eng::World& w, eng::GameObject& t, eng::TweenId, eng::TweenId) { w.Destroy(t); }},
      {"destroyed in an earlier frame",
       [](eng::World& w, eng::GameObject& t, eng::TweenId, eng::TweenId) {
         // The zero-length frame puts the destruction a whole frame before the next step while
         // adding no time to the tweens.
         w.Destroy(t);
         w.Frame(0.0);
       }},
      {"cancelled",
       [](eng::World& w, eng::GameObject&, eng::TweenId move, eng::TweenId fade) {
         w.tweens().Kill(move);
         w.tweens().Kill(fade);
       }},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.label);
    eng::World world;
    eng::GameObject& target = world.CreateObject("target");
    auto& group = target.AddComponent<eng::CanvasGroup>();
    // Both completion actions raise the same counter, so one zero at the end covers the move and
    // the fade.
    int actions = 0;
    eng::TweenId move = world.tweens().MoveY(target, 1.0f, 1.0f).OnComplete([&] { ++actions; }).id();
    eng::TweenId fade = world.tweens().Alpha(group, 0.0f, 1.0f).OnComplete([&] { ++actions; }).id();
    // Takes both tweens a quarter of the way, so they are stopped while running and not before
    // their first step.
    world.Frame(kStep);
    c.stop(world, target, move, fade);
    // Six frames add 1.5 seconds, well past the one-second end, so an action that had survived
    // would have run by now.
    for (int i = 0; i < 6; ++i) world.Frame(kStep);
    EXPECT_EQ(actions, 0);
    // The ids remain valid to ask about after the target is gone, and the answer is simply false.
    EXPECT_FALSE(world.tweens().IsRunning(move));
    EXPECT_FALSE(world.tweens().IsRunning(fade));
    EXPECT_EQ(world.tweens().RunningCount(), 0u);
  }
}

TEST_F(TweenTest, ATweenStartedByACompletionActionTakesItsFirstStepNextFrame) {
  int secondDone = 0;
  tweens.MoveX(box, 1.0f, 0.5f).OnComplete([&] {
    tweens.MoveY(box, 2.0f, 0.5f).OnComplete([&] { ++secondDone; });
  });
  std::vector<float> ys;
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    ys.push_back(box.transform().position().y);
  }
  // The x move ends in frame 2 and its action starts the y move, yet y is still 0 in that frame.
  // Frames 3 and 4 bring it to 1 and 2, and frame 5 shows that it stays there.
  EXPECT_EQ(ys, (std::vector<float>{0.0f, 0.0f, 1.0f, 2.0f, 2.0f}));
  EXPECT_EQ(X(), 1.0f);
  EXPECT_EQ(secondDone, 1);
}

TEST_F(TweenTest, ADelayedTweenReadsItsStartWhenTheDelayHasPassed) {
  tweens.MoveX(box, 4.0f, 1.0f).SetDelay(0.5f);
  std::vector<float> xs;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    xs.push_back(X());
    // Happens after the first frame, while half of the delay is still to come.
    if (i == 0) box.transform().SetPosition({2.0f, 0.0f, 0.0f});  // moved by someone else while waiting
  }
  // The delay fills two frames. The start is then read as 2, so a quarter of the way to 4 is 2.5.
  // Had the start been taken as 0 when the tween was created, the third value would be 1.
  EXPECT_EQ(xs, (std::vector<float>{0.0f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f}));
}

// Each animated value, under a parent that is moved and scaled so world and local values differ.
struct PropertyCase {
  const char* label;
  std::function<void(eng::Tweener&, eng::GameObject&, eng::CanvasGroup&)> start;
  // Returns a vector for all properties; single numbers such as an angle or an alpha go into x,
  // with zeros beside them.
  std::function<glm::vec3(eng::GameObject&, eng::CanvasGroup&)> read;
  glm::vec3 atStart;
  glm::vec3 halfWay;
  glm::vec3 atEnd;
};

glm::vec3 WorldPos(eng::GameObject& o, eng::CanvasGroup&) {
  return o.transform().position();
}
glm::vec3 LocalPos(eng::GameObject& o, eng::CanvasGroup&) {
  return o.transform().localPosition();
}

TEST(TweenProperties, EachPropertyMovesOnlyItsValue) {
  // The parent's offset of 1 and scale of 2 put the object's local (1, 1) at world (3, 3). Moving
  // world x to 7 therefore passes 5 half way, while moving local x to 5 passes 3. A tween that
  // mixed up the two spaces would miss these numbers.
  const PropertyCase cases[] = {
      {"world x",
       [](eng::Tweener& t, eng::GameObject& o, eng::CanvasGroup&) { t.MoveX(o, 7.0f, 1.0f); },
       WorldPos,
       {3, 3, 0.25f},
       {5, 3, 0.25f},
       {7, 3, 0.25f}},
      {"world y",
       [](eng::Tweener& t, eng::GameObject& o, eng::CanvasGroup&) { t.MoveY(o, -1.0f, 1.0f); },
       WorldPos,
       {3, 3, 0.25f},
       {3, 1, 0.25f},
       {3, -1, 0.25f}},
      {"world xy keeps z",
       [](eng::Tweener& t, eng::GameObject& o, eng::CanvasGroup&) {
         // The target has two components, so z has to come from the object and stay at 0.25.
         t.Move(o, {7.0f, -1.0f}, 1.0f);
       },
       WorldPos,
       {3, 3, 0.25f},
       {5, 1, 0.25f},
       {7, -1, 0.25f}},
      {"rotation z",
       [](eng::Tweener& t, eng::GameObject& o, eng::CanvasGroup&) { t.RotateZ(o, 90.0f, 1.0f); },
       [](eng::GameObject& o, eng::CanvasGroup&) { return glm::vec3(o.transform().EulerZ(), 0, 0); },
       {0, 0, 0},
       {45, 0, 0},
       {90, 0, 0}},
      {"local scale",
       [](eng::Tweener& t, eng::GameObject& o, eng::CanvasGroup&) {
         t.Scale(o, {3.0f, 5.0f, 1.0f}, 1.0f);
       },
       [](eng::GameObject& o, eng::CanvasGroup&) { return o.transform().localScale(); },
       {1, 1, 1},
       {2, 3, 1},
       {3, 5, 1}},
      {"local x",
       [](eng::Tweener& t, eng::GameObject& o, eng::CanvasGroup&) { t.MoveLocalX(o, 5.0f, 1.0f); },
       LocalPos,
       {1, 1, 0.25f},
       {3, 1, 0.25f},
       {5, 1, 0.25f}},
      {"local y",
       [](eng::Tweener& t, eng::GameObject& o, eng::CanvasGroup&) { t.MoveLocalY(o, -3.0f, 1.0f); },
       LocalPos,
       {1, 1, 0.25f},
       {1, -1, 0.25f},
       {1, -3, 0.25f}},
      {"canvas-group alpha",
       [](eng::Tweener& t, eng::GameObject&, eng::CanvasGroup& g) { t.Alpha(g, 0.0f, 1.0f); },
       [](eng::GameObject&, eng::CanvasGroup& g) { return glm::vec3(g.alpha, 0, 0); },
       {1, 0, 0},
       {0.5f, 0, 0},
       {0, 0, 0}},
  };
  for (const PropertyCase& c : cases) {
    SCOPED_TRACE(c.label);
    eng::World world;
    eng::GameObject& parent = world.CreateObject("parent");
    parent.transform().SetLocalPosition({1.0f, 1.0f, 0.0f});
    parent.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    eng::GameObject& object = world.CreateObject("object", &parent);
    object.transform().SetLocalPosition({1.0f, 1.0f, 0.25f});
    auto& group = object.AddComponent<eng::CanvasGroup>();

    // Reads the property afresh on each call, so the same check serves before, during and after
    // the tween.
    auto expectNear = [&](glm::vec3 expected) {
      const glm::vec3 v = c.read(object, group);
      EXPECT_NEAR(v.x, expected.x, 1e-4f);
      EXPECT_NEAR(v.y, expected.y, 1e-4f);
      EXPECT_NEAR(v.z, expected.z, 1e-4f);
    };
    expectNear(c.atStart);
    c.start(world.tweens(), object, group);
    // Half of the one-second duration in a single frame; with the default linear curve that is
    // exactly the middle.
    world.Frame(0.5);
    expectNear(c.halfWay);
    world.Frame(0.5);
    expectNear(c.atEnd);
  }
}

}  // namespace
