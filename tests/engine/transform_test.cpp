// Transforms: world and local values under a turned and scaled parent, and turning about a line.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/game_object.h"
#include "engine/world.h"

namespace {

// Checks how transforms convert between local and world values, and how RotateAround turns an
// object about any line in space. The TransformTest cases share a child under a parent that is
// moved, turned and unevenly scaled, so a conversion that skips a step or takes the steps in the
// wrong order gives a clearly different number. The RotateAround tests build worlds of their own.
// Expected values come from plain trigonometry and are mostly compared within this tolerance.
constexpr float kTol = 1e-5f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTol);
  EXPECT_NEAR(actual.y, expected.y, kTol);
  EXPECT_NEAR(actual.z, expected.z, kTol);
}

// The same orientation: q and -q both count.
void ExpectSameRotation(glm::quat actual, glm::quat expected) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so equal
  // orientations give 1 or -1. Near 1 the cosine is flat: an error of 0.5 degrees changes it by
  // only about 1e-5, so this check is looser than the position checks.
  EXPECT_NEAR(std::fabs(glm::dot(actual, expected)), 1.0f, kTol);
}

struct TransformTest : ::testing::Test {
  eng::World world;
  // Both references are set up by member initialisers, so the order matters: world has to come
  // first, and parent has to exist before child names it.
  eng::GameObject& parent = world.CreateObject("parent");
  eng::GameObject& child = world.CreateObject("child", &parent);

  void SetUp() override {
    parent.transform().SetLocalPosition({3.0f, -2.0f, 1.0f});
    parent.transform().SetEulerZ(30.0f);
    parent.transform().SetLocalScale({2.0f, 0.5f, 1.0f});
  }
};

TEST_F(TransformTest, WorldPositionRoundTripsThroughTheParent) {
  const glm::vec3 target{-1.5f, 4.0f, 0.25f};
  child.transform().SetPosition(target);
  ExpectNear(child.transform().position(), target);
  // The local value is what the parent's matrix carries to the world value.
  ExpectNear(parent.transform().TransformPoint(child.transform().localPosition()), target);

  child.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  // One local unit along x: scaled by 2, turned by 30 degrees, moved by the parent.
  const float r = glm::radians(30.0f);
  // With r at 30 degrees this is about (4.732, -1, 1). The z of 1 comes from the parent's position
  // alone.
  ExpectNear(child.transform().position(), {3.0f + 2.0f * std::cos(r), -2.0f + 2.0f * std::sin(r), 1.0f});
}

TEST_F(TransformTest, WorldRotationAndEulerZRoundTripThroughTheParent) {
  child.transform().SetEulerZ(-45.0f);
  EXPECT_NEAR(child.transform().EulerZ(), -45.0f, 1e-4f);
  // EulerZ is a world angle here: -45 in the world under a parent turned by 30 leaves -75 for the
  // local rotation.
  ExpectSameRotation(child.transform().localRotation(),
                     glm::angleAxis(glm::radians(-75.0f), glm::vec3(0, 0, 1)));

  // An axis lying in the xy plane takes the rotation out of the flat case, where adding z angles
  // would be enough to pass.
  const glm::quat tilted = glm::angleAxis(glm::radians(40.0f), glm::normalize(glm::vec3(1, 1, 0)));
  child.transform().SetRotation(tilted);
  ExpectSameRotation(child.transform().rotation(), tilted);
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValuesAsAsked) {
  eng::GameObject& other = world.CreateObject("other");
  other.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  other.transform().SetLocalScale({4.0f, 4.0f, 1.0f});
  child.transform().SetLocalPosition({1.0f, 1.0f, 0.0f});
  child.transform().SetLocalScale({3.0f, 3.0f, 1.0f});
  const glm::vec3 before = child.transform().position();

  child.SetParent(&other, true);
  ExpectNear(child.transform().position(), before);
  EXPECT_EQ(child.GetSiblingIndex(), 0);
  EXPECT_EQ(parent.children().size(), 0u);

  // The old world position is about (4.482, -0.567, 1). Taking off the new parent's (10, 0, 0) and
  // dividing by its scale of 4 gives a local position of about (-1.38, -0.14, 1).
  const glm::vec3 localUnderOther = child.transform().localPosition();
  ExpectNear(child.transform().localScale(), {1.5f, 0.375f, 1.0f});  // world scale (6, 1.5) over 4
  // With false the local numbers stay and the world position is free to change, the reverse of the
  // call above.
  child.SetParent(&parent, false);
  ExpectNear(child.transform().localPosition(), localUnderOther);
  ExpectNear(parent.transform().TransformPoint(localUnderOther), child.transform().position());
}

struct TurnCase {
  const char* label;
  glm::vec3 start;
  glm::vec3 point;  // a point on the line
  glm::vec3 axis;
  float degrees;
  glm::vec3 expected;
};

TEST(RotateAround, TurnsPositionAndOrientationAboutALineThroughAPoint) {
  const float s = std::sin(glm::radians(15.0f));
  const float c = std::cos(glm::radians(15.0f));
  // The second case shows the role of the point: the start lies one unit below the line y = 2, so
  // its offset of -1 turns into (-c, -s) in y and z, and adding the 2 back gives 2 - c.
  const TurnCase cases[] = {
      // Below a rightward line, +15 degrees lifts the point towards the viewer: negative z.
      {"below rightward line", {0, -1, 0}, {0, 0, 0}, {1, 0, 0}, 15.0f, {0, -c, -s}},
      {"line through another point", {2, 1, 0}, {0, 2, 0}, {1, 0, 0}, 15.0f, {2, 2 - c, -s}},
      {"half turn mirrors across the line", {0.5f, -1, 0}, {0, 0, 0}, {1, 0, 0}, 180.0f, {0.5f, 1, 0}},
      {"axis length does not matter", {0, -1, 0}, {0, 0, 0}, {5, 0, 0}, 15.0f, {0, -c, -s}},
      {"upward line", {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 90.0f, {0, 0, -1}},
      {"zero axis does nothing", {0, -1, 0}, {0, 0, 0}, {0, 0, 0}, 15.0f, {0, -1, 0}},
  };
  for (const TurnCase& tc : cases) {
    SCOPED_TRACE(tc.label);
    eng::World world;
    eng::GameObject& part = world.CreateObject("part");
    part.transform().SetPosition(tc.start);
    part.transform().RotateAround(tc.point, tc.axis, tc.degrees);
    ExpectNear(part.transform().position(), tc.expected);
    // The squared length tells a real axis from the zero one. Normalising a zero vector would
    // divide by zero, so that case expects the identity rotation instead.
    const bool turned = glm::dot(tc.axis, tc.axis) > 0.0f;
    const glm::quat q =
        turned ? glm::angleAxis(glm::radians(tc.degrees), glm::normalize(tc.axis)) : glm::quat(1, 0, 0, 0);
    ExpectSameRotation(part.transform().rotation(), q);
  }
}

TEST(RotateAround, TwelveStepsOfFifteenDegreesTurnAChildOverUnderAMovedParent) {
  eng::World world;
  eng::GameObject& paper = world.CreateObject("paper");
  paper.transform().SetLocalPosition({5.0f, 5.0f, 0.0f});
  eng::GameObject& flap = world.CreateObject("flap", &paper);
  flap.transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
  // The point is given in world space and coincides with the paper's own position. The flap starts
  // at world (5, 4, 0), and twelve turns of 15 degrees make 180, which carries it to (5, 6, 0).
  // The rounding errors of all twelve steps together must stay within the tolerance.
  for (int i = 0; i < 12; ++i) flap.transform().RotateAround({5.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 15.0f);
  ExpectNear(flap.transform().position(), {5.0f, 6.0f, 0.0f});
  ExpectNear(flap.transform().localPosition(), {0.0f, 1.0f, 0.0f});
  ExpectSameRotation(flap.transform().rotation(), glm::angleAxis(glm::radians(180.0f), glm::vec3(1, 0, 0)));
}

}  // namespace
