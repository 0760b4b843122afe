// Weak references: a handle to a destroyed thing reads as none and never reaches a successor.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/hook_trace.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace {

// Destroy only marks things for removal, so a test must call Frame before it can expect a handle
// to read as none.
struct HandleTest : ::testing::Test {
  eng::World world;
  void Frame() { world.Frame(1.0 / 60.0); }
};

TEST_F(HandleTest, ReferencesToADestroyedObjectReadAsNoneOnceTheFrameEnds) {
  eng::GameObject& parent = world.CreateObject("parent");
  // Only the parent is destroyed below; the child and the component on it have to go along with
  // it.
  eng::GameObject& child = world.CreateObject("child", &parent);
  Traced& onChild = child.AddComponent<Traced>();
  eng::ObjectRef parentRef = parent;
  eng::ObjectRef childRef = child;
  eng::Ref<Traced> componentRef = onChild;
  eng::Ref<eng::Component> baseRef = componentRef;  // an up-cast copy follows the same slot

  world.Destroy(parent);
  EXPECT_EQ(parentRef.get(), &parent) << "destruction waits for the end of the frame";
  EXPECT_EQ(componentRef.get(), &onChild);

  Frame();
  EXPECT_EQ(parentRef.get(), nullptr);
  EXPECT_EQ(childRef.get(), nullptr);
  EXPECT_EQ(componentRef.get(), nullptr);
  EXPECT_EQ(baseRef.get(), nullptr);
  EXPECT_FALSE(componentRef);
  // IsNone looks at the handle alone, while get() also asks whether its target still lives, so
  // code that needs a live object must test get().
  EXPECT_FALSE(parentRef.IsNone()) << "a stale handle is not the empty handle, it only resolves to none";
}

TEST_F(HandleTest, ADestroyedComponentReadsAsNoneWhileItsObjectLives) {
  eng::GameObject& object = world.CreateObject("o");
  eng::Ref<Traced> ref = object.AddComponent<Traced>();
  // Only the component goes; its object must still resolve after the frame.
  world.Destroy(*ref);
  Frame();
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_NE(eng::ObjectRef(object).get(), nullptr);
}

TEST_F(HandleTest, AReusedSlotNeverAnswersAnOldHandle) {
  eng::GameObject& first = world.CreateObject("first");
  eng::ObjectRef oldObject = first;
  eng::Ref<Traced> oldComponent = first.AddComponent<Traced>();
  world.Destroy(first);
  Frame();

  eng::GameObject& second = world.CreateObject("second");
  Traced& secondComponent = second.AddComponent<Traced>();
  // The new things took the freed slots under a new generation.
  ASSERT_EQ(second.id().index, oldObject.objectId().index);
  ASSERT_EQ(secondComponent.id().index, oldComponent.componentId().index);
  EXPECT_NE(second.id().generation, oldObject.objectId().generation);
  EXPECT_EQ(oldObject.get(), nullptr);
  EXPECT_EQ(oldComponent.get(), nullptr);
  EXPECT_EQ(world.ResolveObject(oldObject.objectId()), nullptr);
  EXPECT_EQ(eng::ObjectRef(second).get(), &second);
}

TEST_F(HandleTest, EmptyAndOutOfRangeHandlesResolveToNone) {
  EXPECT_EQ(eng::ObjectRef().get(), nullptr);
  EXPECT_EQ(eng::Ref<Traced>().get(), nullptr);
  // The cast picks the constructor that takes a pointer; a null one gives an empty handle.
  EXPECT_EQ(eng::Ref<Traced>(static_cast<Traced*>(nullptr)).get(), nullptr);
  // Nothing has been created in this world, so index 1000 lies past its slots and must be refused
  // before any slot is read.
  EXPECT_EQ(world.ResolveObject(eng::ObjectId{1000, 1}), nullptr);
  EXPECT_EQ(world.ResolveComponent(eng::ComponentId{1000, 1}), nullptr);
}

}  // namespace
