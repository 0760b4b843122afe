// Part and RotationAxis, frame by frame: start-up, the turn, the swing sense, the dashed line.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/log.h"
#include "fold/level_fixture.h"

namespace {

using fold_test::LevelBuilder;
using fold_test::RunFrames;

// An absolute allowance for each coordinate, wide enough for the float rounding that twelve
// successive 15° rotations add up.
constexpr float kEps = 1e-4f;

// Compares one coordinate at a time and carries on after a miss, so one failure report can show
// several wrong coordinates.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// The order of the members matters: level and host are both built from world, so world must be
// declared first.
struct PartTest : ::testing::Test {
  eng::World world;
  LevelBuilder level{world};
  // Turns are run by this separate object, which starts the routine that Part::Fold returns.
  fold_test::RoutineHost& host = world.CreateObject("host").AddComponent<fold_test::RoutineHost>();

  glm::vec3 PositionOf(const Part& p) const { return p.gameObject().transform().position(); }
};

TEST_F(PartTest, StartShowsBackAtRestAndMakesMaskFromAuthoredSprite) {
  Part& part = level.AddPart("a", {0.0f, -1.0f}, 3);
  // One frame runs the start-up, which sets everything checked below.
  RunFrames(world, 1);

  EXPECT_EQ(part.renderer()->sprite, level.faces.back);
  EXPECT_TRUE(part.IsCoroutineAllow());
  EXPECT_FALSE(part.IsHalfFolded());
  EXPECT_FALSE(part.IsFaceUp());

  eng::GameObject* maskObject = part.mask().get();
  // A fatal check, because the lines after it dereference the pointer.
  ASSERT_NE(maskObject, nullptr);
  EXPECT_EQ(maskObject->name(), "Mask");
  EXPECT_EQ(maskObject->parent(), &part.gameObject());
  ExpectNear(maskObject->transform().localPosition(), glm::vec3(0.0f), "mask local position");
  ExpectNear(maskObject->transform().localScale(), glm::vec3(1.0f), "mask local scale");
  auto* mask = maskObject->GetComponent<eng::SpriteMask>();
  ASSERT_NE(mask, nullptr);
  // By now the renderer shows the back, yet the mask must hold the picture the part was authored
  // with. Copying the renderer's sprite after the swap to the back would fail here.
  EXPECT_EQ(mask->sprite, level.faces.authored);
  EXPECT_TRUE(mask->isCustomRangeActive);
  // Only the front end of the mask's range is set; the back end must still equal that of a freshly
  // made SpriteMask.
  EXPECT_EQ(mask->front, (eng::SortKey{world.sortingLayers().IdOf("Line"), 10}));
  EXPECT_EQ(mask->back, eng::SpriteMask{}.back);
}

TEST_F(PartTest, ExistingMaskChildIsKeptUnchanged) {
  Part& part = level.AddPart("a", {0.0f, -1.0f}, 3);
  // A bare child with the expected name but no SpriteMask, made before the first frame so that
  // start-up finds it. The offset of 0.25 would be lost if start-up reset the placement as it does
  // for a mask of its own making.
  eng::GameObject& authoredMask = world.CreateObject("Mask", &part.gameObject());
  authoredMask.transform().SetLocalPosition({0.25f, 0.0f, 0.0f});
  RunFrames(world, 1);

  EXPECT_EQ(part.mask().get(), &authoredMask);
  EXPECT_EQ(part.gameObject().children().size(), 1u);
  EXPECT_EQ(authoredMask.GetComponent<eng::SpriteMask>(), nullptr);
  EXPECT_FLOAT_EQ(authoredMask.transform().localPosition().x, 0.25f);
}

// A part one unit below a rightward line: step k puts its centre at angle 15k° about the x axis,
// rising toward the viewer (negative z), over the line to (0, 1, 0) after twelve.
TEST_F(PartTest, TurnTakesTwelveStepsSwapsFaceAfterSixthAndEndsInThirteenthFrame) {
  RotationAxis& axis = level.AddAxis("x", {-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f});
  Part& part = level.AddPart("a", {0.0f, -1.0f}, 3);
  RunFrames(world, 1);
  eng::SpriteRenderer& rend = *part.renderer();

  // Starting the routine already performs step 1, since the loop checks that step before it runs
  // any frame. Each later frame adds one step, so the RunFrames at the end of pass 12 is the
  // finishing frame.
  host.StartRoutine(part.Fold(axis));
  for (int step = 1; step <= 12; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    // Step 1 gives y = -0.966 and z = -0.259, step 6 gives (0, 0, -1), and step 12 gives (0, 1,
    // 0).
    const float rad = glm::radians(15.0f * static_cast<float>(step));
    ExpectNear(PositionOf(part), {0.0f, -std::cos(rad), -std::sin(rad)}, "centre");
    EXPECT_FALSE(part.IsCoroutineAllow());
    // At step 6 the part has turned 90° and stands edge on, so the new face and the full shade
    // must show in that very step, not one later.
    const bool secondHalf = step >= 6;
    EXPECT_EQ(part.IsHalfFolded(), secondHalf);
    EXPECT_EQ(rend.sprite, secondHalf ? level.faces.front : level.faces.back);
    const float shade = secondHalf ? 1.0f : Part::kTurningShade;
    EXPECT_FLOAT_EQ(rend.color.r, shade);
    EXPECT_FLOAT_EQ(rend.color.a, 1.0f);
    RunFrames(world, 1);
  }
  // The thirteenth frame of the turn: no rotation, the finish.
  ExpectNear(PositionOf(part), {0.0f, 1.0f, 0.0f}, "finish");
  // Compared exactly: sines and cosines in float leave a tiny z after 180°, which kEps would let
  // through. The finish has to put the part back in the plane, or the residue could grow from turn
  // to turn.
  EXPECT_EQ(PositionOf(part).z, 0.0f);
  // This flag was still false at step 12, so it is the finishing frame that allows the next turn.
  EXPECT_TRUE(part.IsCoroutineAllow());
  EXPECT_FALSE(part.IsHalfFolded());
  EXPECT_TRUE(part.IsFaceUp());
  EXPECT_EQ(rend.sprite, level.faces.front);
  EXPECT_EQ(world.routines().RunningCount(), 0u);
}

struct SwingCase {
  const char* name;
  // The order of the two points gives the line its direction; the side the centre lies on then
  // decides which way round the turn must go.
  glm::vec3 from, to;
  glm::vec2 centre;
  glm::vec3 afterFirstStep;  // the centre after one 15° step
  // The mirror image of centre across the line, with z back at 0.
  glm::vec3 finish;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SwingCase; a failure then prints the case's name.
void PrintTo(const SwingCase& c, std::ostream* os) {
  *os << c.name;
}

class SwingSenseTest : public PartTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(SwingSenseTest, RisesTowardViewerAndLandsMirrored) {
  const SwingCase& c = GetParam();
  RotationAxis& axis = level.AddAxis("l", c.from, c.to);
  Part& part = level.AddPart("a", c.centre, 0);
  RunFrames(world, 1);

  host.StartRoutine(part.Fold(axis));
  ExpectNear(PositionOf(part), c.afterFirstStep, "after the first step");
  EXPECT_LT(PositionOf(part).z, 0.0f);
  // Step 1 ran at the start, so these twelve frames are the eleven remaining steps and the finish.
  RunFrames(world, 12);
  ExpectNear(PositionOf(part), c.finish, "finish");
}

// A centre at distance r from the line is, after one step, r * kC from it in the plane and r * kS
// toward the viewer. For r = 2 that is 1.932 and 0.518.
const float kS = std::sin(glm::radians(15.0f));
const float kC = std::cos(glm::radians(15.0f));

INSTANTIATE_TEST_SUITE_P(
    Sides, SwingSenseTest,
    ::testing::Values(
        // signed = +1: a right-handed turn about +x lifts y = -1 to negative z.
        SwingCase{
            "BelowRightward", {0, 0, 0}, {1, 0, 0}, {0.0f, -1.0f}, {0.0f, -kC, -kS}, {0.0f, 1.0f, 0.0f}},
        SwingCase{"AboveRightward", {0, 0, 0}, {1, 0, 0}, {0.0f, 1.0f}, {0.0f, kC, -kS}, {0.0f, -1.0f, 0.0f}},
        SwingCase{"LeftOfUpward",
                  {0, -1, 0},
                  {0, 1, 0},
                  {-2.0f, 0.0f},
                  {-2.0f * kC, 0.0f, -2.0f * kS},
                  {2.0f, 0.0f, 0.0f}},
        SwingCase{"RightOfUpward",
                  {0, -1, 0},
                  {0, 1, 0},
                  {2.0f, 0.0f},
                  {2.0f * kC, 0.0f, -2.0f * kS},
                  {-2.0f, 0.0f, 0.0f}},
        // A line that does not pass through the origin, and a part behind point 0.
        SwingCase{"BelowOffsetLine",
                  {5, 1, 0},
                  {7, 1, 0},
                  {0.0f, 0.0f},
                  {0.0f, 1.0f - kC, -kS},
                  {0.0f, 2.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<SwingCase>& param) { return std::string(param.param.name); });

TEST_F(PartTest, SecondTurnAboutSameLineReturnsPartAndFace) {
  RotationAxis& axis = level.AddAxis("x", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  Part& part = level.AddPart("a", {0.3f, -0.8f}, 0);
  RunFrames(world, 1);
  const glm::vec3 start = PositionOf(part);

  host.StartRoutine(part.Fold(axis));
  // Enough frames to reach the finish, so the second turn starts from a part that allows it again.
  RunFrames(world, 12);
  EXPECT_EQ(part.renderer()->sprite, level.faces.front);
  host.StartRoutine(part.Fold(axis));
  RunFrames(world, 12);

  ExpectNear(PositionOf(part), start, "after two turns");
  EXPECT_EQ(part.renderer()->sprite, level.faces.back);
  EXPECT_FALSE(part.IsFaceUp());
  // Turned through 360°: the same orientation.
  EXPECT_NEAR(std::abs(part.gameObject().transform().rotation().w), 1.0f, kEps);
}

TEST_F(PartTest, CentreOnLineIsLoggedAndTurnStaysFinite) {
  RotationAxis& axis = level.AddAxis("x", {-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  // At distance 0 from the line the centre has no side, so nothing tells which way the part should
  // swing.
  Part& part = level.AddPart("a", {0.5f, 0.0f}, 0);
  RunFrames(world, 1);
  // Opened after the start-up frame, so the message looked for has to come from the turn.
  eng::LogCapture log;

  host.StartRoutine(part.Fold(axis));
  RunFrames(world, 12);

  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "centre lies on its fold line"));
  const glm::vec3 p = PositionOf(part);
  // Normalising a zero-length offset would give NaN, which this catches. The landing place itself
  // is left open.
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  // The turn must run to its finish despite the error, or the part could never be folded again.
  EXPECT_TRUE(part.IsCoroutineAllow());
}

// --- RotationAxis --------------------------------------------------------------------------

TEST_F(PartTest, AxisDirectionIsTheFullDifference) {
  RotationAxis& axis = level.AddAxis("x", {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f});
  RunFrames(world, 1);
  ExpectNear(axis.GetPosition(), {0.0f, 0.0f, 0.0f}, "position");
  // The length is 2, not 1: a caller that needs a unit axis has to normalise it.
  ExpectNear(axis.GetDirection(), {2.0f, 0.0f, 0.0f}, "direction");
}

struct DashCase {
  const char* name;
  glm::vec3 from, to;
  // Degrees anticlockwise from +x to the vector from -> to, so (1, 1) gives 45.
  float eulerZ;
};
void PrintTo(const DashCase& c, std::ostream* os) {
  *os << c.name;
}

class DashedLineTest : public PartTest, public ::testing::WithParamInterface<DashCase> {};

TEST_P(DashedLineTest, CopyLiesAtMidpointAlongTheLine) {
  const DashCase& c = GetParam();
  RotationAxis& axis = level.AddAxis("l", c.from, c.to);
  // The axis object's own placement must not move the copy off the line.
  axis.gameObject().transform().SetPosition({0.5f, -3.0f, 0.0f});
  // The copy is a child of this object, so a midpoint or angle written as local values would come
  // out shifted and turned by 30°. Both are set before the first frame, when the copy is made.
  axis.gameObject().transform().SetEulerZ(30.0f);
  RunFrames(world, 1);

  eng::GameObject* copy = axis.dashedLineClone().get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "DashedLineAnimated(Clone)");
  EXPECT_EQ(copy->parent(), &axis.gameObject());
  ExpectNear(copy->transform().position(), (c.from + c.to) * 0.5f, "midpoint");
  // Turned by c.eulerZ about z: the copy's local x axis runs along the line.
  const float rad = glm::radians(c.eulerZ);
  // Compares directions instead of angles, so 180° and -180° count as equal.
  ExpectNear(copy->transform().rotation() * glm::vec3(1.0f, 0.0f, 0.0f), {std::cos(rad), std::sin(rad), 0.0f},
             "local x axis");
}

// Upward and Downward have no x difference, and Leftward has the same slope as Rightward, so an
// angle taken from the slope alone would fail here.
INSTANTIATE_TEST_SUITE_P(Directions, DashedLineTest,
                         ::testing::Values(DashCase{"Rightward", {-1, 2, 0}, {3, 2, 0}, 0.0f},
                                           DashCase{"Upward", {1, -1, 0}, {1, 1, 0}, 90.0f},
                                           DashCase{"Leftward", {2, 0, 0}, {0, 0, 0}, 180.0f},
                                           DashCase{"Downward", {0, 1, 0}, {0, -1, 0}, -90.0f},
                                           DashCase{"UpRight", {0, 0, 0}, {1, 1, 0}, 45.0f}),
                         [](const ::testing::TestParamInfo<DashCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(PartTest, AxisWithSavedCopyMakesNoSecond) {
  RotationAxis& axis = level.AddAxis("x", {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f});
  // The child carries the name a fresh copy would get and exists before the first frame, so
  // start-up must adopt it.
  eng::GameObject& saved = world.CreateObject("DashedLineAnimated(Clone)", &axis.gameObject());
  saved.AddComponent<eng::SpriteRenderer>();
  RunFrames(world, 1);

  EXPECT_EQ(axis.dashedLineClone().get(), &saved);
  EXPECT_EQ(axis.gameObject().children().size(), 1u);
  const auto* sprite = saved.GetComponent<eng::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  // Switching goes to the adopted copy's renderer, which shows that the axis uses it and doesn't
  // merely skip making another.
  axis.SetVisible(false);
  EXPECT_FALSE(sprite->enabled());
  axis.SetVisible(true);
  EXPECT_TRUE(sprite->enabled());
}

TEST_F(PartTest, SetVisibleBeforeStartDoesNothing) {
  RotationAxis& axis = level.AddAxis("x", {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f});
  eng::GameObject& saved = world.CreateObject("DashedLineAnimated(Clone)", &axis.gameObject());
  auto& rend = saved.AddComponent<eng::SpriteRenderer>();
  // No frame has run, so the axis has not yet taken up its copy. The call must pass quietly and
  // leave the renderer on, although a fitting child is there.
  axis.SetVisible(false);
  EXPECT_TRUE(rend.enabled());
}

}  // namespace
