// The one-instance base: look-up, lazy creation, registration on wake, and the quit rule.
//
// The base keeps its state per type for the whole run, so every test uses its own type.
#include "common/singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/game_object.h"
#include "engine/hook_trace.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace {

template <int N>
class Probe : public Singleton<Probe<N>> {
 public:
  static constexpr const char* kTypeName = "Probe";
};

// Asks for the instance from its own wake hook, before later objects of the scene have woken.
template <class T>
class Asker : public eng::ComponentOf<Asker<T>> {
 public:
  T* answer = nullptr;

 protected:
  void Awake() override { answer = T::Instance(); }
};

const char* const kQuitWarning =
    "[Singleton] Instance 'Probe' already destroyed on application quit. Won't create again - returning "
    "null.";
const char* const kTooMany =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
    "scene "
    "might fix it.";

int CountLines(const eng::LogCapture& log, eng::LogLevel level, const std::string& text) {
  int n = 0;
  for (const eng::LogLine& line : log.lines()) n += (line.level == level && line.text == text) ? 1 : 0;
  return n;
}

struct SingletonTest : ::testing::Test {
  eng::LogCapture log;
  HookTrace trace;  // before the world: its destroy hooks still write here
  eng::World world;

  // Scene 1 is built by `build` and replaces the running scene 0.
  template <class F>
  void LoadScene(F build) {
    eng::SceneDef scene;
    scene.steps.push_back(std::move(build));
    world.RegisterScene(1, std::move(scene));
    world.LoadScene(1);
  }
  void LoadEmptyScene(int index) {
    world.RegisterScene(index, eng::SceneDef{});
    world.LoadScene(index);
  }
};

TEST_F(SingletonTest, FirstCallWithoutAnInstanceCreatesANamedObjectKeptAcrossLoads) {
  using P = Probe<1>;
  P* first = P::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "(singleton) Probe");
  EXPECT_EQ(first->gameObject().scene(), eng::kPersistentScene);
  EXPECT_EQ(P::Instance(), first);
  EXPECT_EQ(world.FindObjectsOfType<P>().size(), 1u);

  eng::Ref<P> kept = first;
  LoadEmptyScene(1);
  world.Frame(1.0 / 60.0);
  EXPECT_EQ(kept.get(), first);
  EXPECT_EQ(P::Instance(), first);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SingletonTest, FirstCallFindsAnInstanceOfTheSceneThatHasNotWokenYet) {
  using P = Probe<2>;
  Asker<P>* asker = nullptr;
  P* placed = nullptr;
  LoadScene([&](eng::World& w) {
    asker = &w.CreateObject("Asker").AddComponent<Asker<P>>();
    eng::GameObject& services = w.CreateObject("Services");
    placed = &services.AddComponent<P>();
    services.AddComponent<Traced>(&trace, "services");
  });
  ASSERT_NE(asker, nullptr);
  EXPECT_EQ(asker->answer, placed);
  EXPECT_EQ(placed->gameObject().scene(), eng::kPersistentScene);
  EXPECT_EQ(world.Find("(singleton) Probe"), nullptr);
  EXPECT_TRUE(log.lines().empty());

  // Marked while the scene was still waking, it woke all the same.
  EXPECT_EQ(trace, (HookTrace{"services:awake", "services:enable"}));
  eng::Ref<P> kept = placed;
  LoadEmptyScene(2);
  EXPECT_EQ(kept.get(), placed);
  EXPECT_EQ(P::Instance(), placed);
}

TEST_F(SingletonTest, TwoInstancesAtTheFirstCallLogTheErrorOnceAndUseTheFirst) {
  using P = Probe<3>;
  Asker<P>* asker = nullptr;
  P* a = nullptr;
  P* b = nullptr;
  LoadScene([&](eng::World& w) {
    asker = &w.CreateObject("Asker").AddComponent<Asker<P>>();
    a = &w.CreateObject("A").AddComponent<P>();
    b = &w.CreateObject("B").AddComponent<P>();
  });
  EXPECT_EQ(asker->answer, a);
  EXPECT_EQ(CountLines(log, eng::LogLevel::Error, kTooMany), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  // Neither is destroyed; the one that woke last is now the registered one.
  world.Frame(1.0 / 60.0);
  EXPECT_EQ(world.FindObjectsOfType<P>().size(), 2u);
  EXPECT_EQ(P::Instance(), b);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SingletonTest, AnInstanceRegistersItselfOnWakeAndIsAnsweredWithoutASearch) {
  using P = Probe<4>;
  P& a = world.CreateObject("A").AddComponent<P>();
  P& b = world.CreateObject("B").AddComponent<P>();
  EXPECT_EQ(a.gameObject().scene(), eng::kPersistentScene);
  // A search would find two and log the error.
  EXPECT_EQ(P::Instance(), &b);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SingletonTest, AfterQuittingEveryCallWarnsAndAnswersNoneThoughAnInstanceExists) {
  using P = Probe<5>;
  P* instance = P::Instance();
  ASSERT_NE(instance, nullptr);
  world.Quit();
  EXPECT_EQ(P::Instance(), nullptr);
  EXPECT_EQ(P::Instance(), nullptr);
  EXPECT_EQ(CountLines(log, eng::LogLevel::Warning, kQuitWarning), 2);
  EXPECT_EQ(world.FindObjectsOfType<P>().size(), 1u);
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplacedOnTheNextCall) {
  using P = Probe<6>;
  eng::Ref<P> first = P::Instance();
  world.Destroy(first->gameObject());
  world.Frame(1.0 / 60.0);
  ASSERT_EQ(first.get(), nullptr);
  P* second = P::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject().name(), "(singleton) Probe");
}

// Hooks of the instance being created run inside the lock; asking again there must not hang.
class SelfAsking : public Singleton<SelfAsking> {
 public:
  static constexpr const char* kTypeName = "SelfAsking";
  SelfAsking* seenOnEnable = nullptr;

 protected:
  void OnEnable() override { seenOnEnable = Instance(); }
};

TEST_F(SingletonTest, TheCreatedInstanceMayAskForItselfWhileWaking) {
  SelfAsking* instance = SelfAsking::Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->seenOnEnable, instance);
  EXPECT_EQ(world.FindObjectsOfType<SelfAsking>().size(), 1u);
}

TEST(SingletonWorlds, EachWorldGetsItsOwnInstance) {
  using P = Probe<7>;
  eng::ObjectId firstId{};
  {
    eng::World first;
    firstId = P::Instance()->gameObject().id();
  }
  eng::World second;
  P* answer = P::Instance();
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(&answer->world(), &second);
  EXPECT_EQ(second.FindObjectsOfType<P>().size(), 1u);
  EXPECT_EQ(answer->gameObject().id().index, firstId.index);  // same slot, yet a new instance
}

TEST(SingletonWorlds, WithoutAWorldTheCallLogsAndAnswersNone) {
  using P = Probe<8>;
  ASSERT_EQ(eng::World::Current(), nullptr);
  eng::LogCapture log;
  EXPECT_EQ(P::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Probe"));
}

}  // namespace
