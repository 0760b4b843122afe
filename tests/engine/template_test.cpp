// Stored templates, instancing and resources by path.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/hook_trace.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace {

// Builds trees under a CreateTemplate root, copies them with Instantiate, fetches them by path
// through LoadResource and checks the results. Marker carries a plain value and serves as a
// reference target, while Linker holds references that a copy must either redirect or keep. The
// fixture gives each test its own world, along with a trace that Traced components write their
// hook names into. Copies are compared with the template by value, to show that the content came
// across, and by address, to show that nothing is shared.
class Marker : public eng::ComponentOf<Marker> {
 public:
  int value = 0;
};

// Holds references the way level components do: into its own tree and out of it.
class Linker : public eng::ComponentOf<Linker> {
 public:
  eng::Ref<Marker> inner;
  eng::ObjectRef innerObject;
  eng::Ref<Marker> outer;
  eng::ObjectRef outerObject;
  std::vector<eng::Ref<Marker>> list;

  // Hands over all references the component holds, so code that walks them through the visitor can
  // reach each one. A new Ref field needs a Visit call here as well, or the visitor never sees it.
  // The list is walked by auto& so that the visitor gets the stored elements rather than temporary
  // copies.
  void VisitRefs(eng::RefVisitor& v) override {
    v.Visit(inner);
    v.Visit(innerObject);
    v.Visit(outer);
    v.Visit(outerObject);
    for (auto& r : list) v.Visit(r);
  }
};

struct TemplateTest : ::testing::Test {
  HookTrace trace;  // before the world: its destroy hooks still write here
  eng::World world;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
  }
};

// Keeps the child order, so one vector comparison checks the number of children, their names and
// their sequence together.
std::vector<std::string> ChildNames(const eng::GameObject& o) {
  std::vector<std::string> names;
  for (const eng::GameObject* c : o.children()) names.push_back(c->name());
  return names;
}

TEST_F(TemplateTest, InstancingCopiesTheTreeAndNamesTheRootClone) {
  eng::GameObject& level = world.CreateTemplate("Lv3");
  eng::GameObject& a = world.CreateObject("A", &level);
  eng::GameObject& b = world.CreateObject("B", &level);
  world.CreateObject("C", &b).AddComponent<Marker>().value = 7;
  // The inactive flag is set on the template's child so that the copy can be checked for it; a
  // copy that started all objects active would fail below.
  a.SetActive(false);

  eng::GameObject& copy = world.Instantiate(level);
  EXPECT_EQ(copy.name(), "Lv3(Clone)");
  EXPECT_EQ(level.name(), "Lv3");
  // This has to be an ASSERT: the lines below index children 0 and 1 and would read past the end
  // of a shorter list.
  ASSERT_EQ(ChildNames(copy), (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(copy.children()[0]->activeSelf());
  eng::GameObject* c = copy.children()[1]->FindChild("C");
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(c->GetComponent<Marker>()->value, 7);
  // A different address shows that the copy owns its own C, two levels down, instead of sharing
  // the template's.
  EXPECT_NE(c, b.FindChild("C"));
  EXPECT_EQ(copy.scene(), world.activeScene());
}

TEST_F(TemplateTest, TheCopyKeepsItsLocalPlacementUnderTheNewParent) {
  eng::GameObject& original = world.CreateTemplate("T");
  original.transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
  original.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  eng::GameObject& parent = world.CreateObject("parent");
  parent.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  parent.transform().SetEulerZ(90.0f);

  eng::GameObject& copy = world.Instantiate(original, &parent);
  EXPECT_EQ(copy.parent(), &parent);
  // Exact comparison is possible because the local numbers are carried over as they are. Working
  // them out again from a world position through the parent's 90 degree turn could leave rounding
  // errors.
  EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(copy.transform().localScale(), glm::vec3(0.5f, 0.5f, 1.0f));
  // (1, 2) turned by 90 degrees is (-2, 1), then moved by the parent.
  const glm::vec3 placed = copy.transform().position();
  // The parent adds (10, 0) to (-2, 1), giving (8, 1). A tolerance is needed because sine and
  // cosine of 90 degrees are not exact in single precision.
  EXPECT_NEAR(placed.x, 8.0f, 1e-5f);
  EXPECT_NEAR(placed.y, 1.0f, 1e-5f);
}

TEST_F(TemplateTest, InternalReferencesPointAtTheCopiesAndOutsideOnesStay) {
  eng::GameObject& outside = world.CreateObject("outside");
  Marker& outsideMarker = outside.AddComponent<Marker>();
  eng::GameObject& root = world.CreateTemplate("T");
  eng::GameObject& part = world.CreateObject("part", &root);
  Marker& partMarker = part.AddComponent<Marker>();
  Marker& rootMarker = root.AddComponent<Marker>();
  Linker& linker = root.AddComponent<Linker>();
  linker.inner = partMarker;
  linker.innerObject = part;
  linker.outer = outsideMarker;
  linker.outerObject = outside;
  // The list mixes a component on the root, one on a child and one outside the tree, so each kind
  // of target is also checked inside a container.
  linker.list = {rootMarker, partMarker, outsideMarker};

  eng::GameObject& copy = world.Instantiate(root);
  Linker* copied = copy.GetComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  eng::GameObject* copiedPart = copy.FindChild("part");
  ASSERT_NE(copiedPart, nullptr);
  EXPECT_EQ(copied->inner.get(), copiedPart->GetComponent<Marker>());
  EXPECT_EQ(copied->innerObject.get(), copiedPart);
  // The outside marker has no copy, so the reference must still hold the original address.
  EXPECT_EQ(copied->outer.get(), &outsideMarker);
  EXPECT_EQ(copied->outerObject.get(), &outside);
  ASSERT_EQ(copied->list.size(), 3u);
  EXPECT_EQ(copied->list[0].get(), copy.GetComponent<Marker>());
  EXPECT_EQ(copied->list[1].get(), copiedPart->GetComponent<Marker>());
  EXPECT_EQ(copied->list[2].get(), &outsideMarker);
  // The template itself is untouched.
  EXPECT_EQ(linker.inner.get(), &partMarker);
}

TEST_F(TemplateTest, ATemplateNeverWakesButEveryCopyInItsTreeDoes) {
  eng::GameObject& root = world.CreateTemplate("T");
  root.AddComponent<Traced>(&trace, "root");
  eng::GameObject& child = world.CreateObject("child", &root);
  child.AddComponent<Traced>(&trace, "child");
  world.CreateObject("grandchild", &child).AddComponent<Traced>(&trace, "grandchild");
  Frames(2);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(world.Find("child"), nullptr);
  // The template stays hidden from type searches too, even when the search is called with true.
  EXPECT_EQ(world.FindObjectOfType<Traced>(true), nullptr);

  // The copies trace under the template's tags, so everything below comes from the copy.
  world.Instantiate(root);
  // No frame has run since Instantiate, so these hooks ran inside that call. An object's awake is
  // followed directly by its own enable, and a parent finishes both before its child begins.
  EXPECT_EQ(trace, (HookTrace{"root:awake", "root:enable", "child:awake", "child:enable", "grandchild:awake",
                              "grandchild:enable"}));
  // Emptied so that the next comparison holds the hooks of a single frame.
  trace.clear();
  Frames(1);
  // Within the frame, all three starts come before the first update, and both groups run from
  // parent to child.
  EXPECT_EQ(trace, (HookTrace{"root:start", "child:start", "grandchild:start", "root:update", "child:update",
                              "grandchild:update"}));
  // Three rather than six: the template's own Traced components are not counted beside the copy's.
  EXPECT_EQ(world.FindObjectsOfType<Traced>().size(), 3u);
}

TEST_F(TemplateTest, LoadResourceAsksTheProviderOnceAndAnswersNoneForMissingPaths) {
  int calls = 0;
  // The provider captures calls by reference and the world outlives this test body, so nothing may
  // load a resource once the body has returned.
  world.SetResourceProvider([&](eng::World& w, std::string_view path) -> eng::GameObject* {
    ++calls;
    if (path != "Prefabs/Level/Lv1") return nullptr;
    return &w.CreateTemplate("Lv1");
  });
  eng::GameObject* first = world.LoadResource("Prefabs/Level/Lv1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Lv1");
  // The same pointer comes back while the count stays at 1, so the second request was answered
  // without the provider.
  EXPECT_EQ(world.LoadResource("Prefabs/Level/Lv1"), first);
  EXPECT_EQ(calls, 1);
  // An unknown path does reach the provider, which raises the count to 2, and its null is passed
  // on to the caller.
  EXPECT_EQ(world.LoadResource("Prefabs/Level/Lv999"), nullptr);
  EXPECT_EQ(calls, 2);
}

TEST_F(TemplateTest, RegisteredResourcesNeedNoProvider) {
  eng::GameObject& t = world.CreateTemplate("Lv2");
  world.RegisterResource("Prefabs/Level/Lv2", t);
  EXPECT_EQ(world.LoadResource("Prefabs/Level/Lv2"), &t);
  // With neither a registration nor a provider for the path, the answer is null rather than a
  // failure.
  EXPECT_EQ(world.LoadResource("Prefabs/Level/Lv3"), nullptr);
}

}  // namespace
