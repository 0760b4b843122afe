// The editor's verdict off the frame: the check of a sheet runs in steps on a VerdictRunner, so
// an edit never waits for it. Edits made one a frame spend at most one step of the check on a
// frame (the steps runner) or none at all (the worker thread); the verdict shown is always the
// check of the sheet on screen, one of an earlier sheet being dropped; Save and Test play wait
// for the verdict of the sheet they act on and never act on a sheet whose check failed.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/game_fixture.h"
#include "editor/editor_screen.h"
#include "editor/level_editor.h"
#include "editor/my_levels.h"
#include "editor/sheet_check.h"
#include "editor/verdict_runner.h"
#include "engine/memory_preferences.h"
#include "engine/text.h"

namespace {

using editor::EditorScreen;
using editor::LevelEditor;
using editor::SheetCheck;

struct Line {
  glm::dvec2 a, b;
};

// Two flaps side by side on one fold: the check passes it.
const std::vector<Line> kTwoFlaps{{{-3, 2.0}, {3, 2.0}}, {{0.5, 1.5}, {0.5, 4}}};
// A strip across the top split into four flaps side by side, and the same across the bottom.
const std::vector<Line> kEightFlaps{
    {{-3, 2.5}, {3, 2.5}},   {{0, 2.0}, {0, 4}},   {{-1.3, 2.0}, {-1.3, 4}},   {{1.3, 2.0}, {1.3, 4}},
    {{-3, -2.5}, {3, -2.5}}, {{0, -2.0}, {0, -4}}, {{-1.3, -2.0}, {-1.3, -4}}, {{1.3, -2.0}, {1.3, -4}}};

std::unique_ptr<LevelEditor> EditorCutting(const std::vector<Line>& lines) {
  auto editor = std::make_unique<LevelEditor>(game_test::kContent);
  EXPECT_EQ(editor->SetPicture("red-apple"), "");
  for (const Line& line : lines) EXPECT_EQ(editor->Cut(line.a, line.b), "");
  return editor;
}

void ExpectSameVerdict(const editor::EditorVerdict& got, const editor::EditorVerdict& want) {
  EXPECT_EQ(got.built, want.built);
  EXPECT_EQ(got.winnable, want.winnable);
  EXPECT_EQ(got.winningOrders, want.winningOrders);
  EXPECT_EQ(got.ordersTried, want.ordersTried);
  EXPECT_EQ(got.problem, want.problem);
  EXPECT_EQ(got.savable, want.savable);
}

// A runner the test drives: it keeps every check started and hands back, when told, the one
// it is told to, finished (as a worker may finish a check just before the next edit reaches it).
class HeldVerdictRunner final : public editor::VerdictRunner {
 public:
  void Start(std::unique_ptr<SheetCheck> check) override { started.push_back(std::move(check)); }
  std::unique_ptr<SheetCheck> Collect() override { return std::move(release); }
  void Release(size_t index) {
    std::unique_ptr<SheetCheck>& check = started.at(index);
    while (check->Step()) {
    }
    release = std::move(check);
  }
  std::vector<std::unique_ptr<SheetCheck>> started;
  std::unique_ptr<SheetCheck> release;
};

TEST(SheetCheck, StepsGiveTheVerdictOfTheWholeCheckAndStopAtTheEnd) {
  const struct {
    const char* what;
    std::vector<Line> lines;
    std::vector<int> taps;  // flaps tapped after the cuts
  } cases[] = {
      {"a whole sheet", {}, {}},
      {"two flaps that pass", kTwoFlaps, {2}},
      {"a flap folding after its own flap", {{{-3, 1.0}, {3, 1.0}}, {{-3, 2.5}, {3, 2.5}}}, {2}},
      {"eight flaps", kEightFlaps, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<LevelEditor> editor = EditorCutting(c.lines);
    for (int part : c.taps) editor->TapFlap(part);
    SheetCheck check(editor->Sheet(), editor->ContentDir(), editor->Revision());
    int steps = 0;
    while (!check.Done()) {
      const uint64_t before = SheetCheck::StepsOnThisThread();
      check.Step();
      EXPECT_EQ(SheetCheck::StepsOnThisThread(), before + 1);
      ASSERT_LT(++steps, 400) << "the check never ends";
    }
    EXPECT_FALSE(check.Step()) << "a finished check took another step";
    EXPECT_EQ(check.revision(), editor->Revision());
    ExpectSameVerdict(check.verdict(), editor->Verdict());
    EXPECT_EQ(check.levelText(), editor->LevelText());
  }
}

TEST(ThreadedVerdictRunner, AReplacedCheckNeverComesBack) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  GTEST_SKIP() << "this build has no threads";
#endif
  std::unique_ptr<LevelEditor> editor = EditorCutting(kTwoFlaps);
  editor::ThreadedVerdictRunner runner;
  runner.Start(std::make_unique<SheetCheck>(editor->Sheet(), editor->ContentDir(), 1));
  editor->TapFlap(2);
  runner.Start(std::make_unique<SheetCheck>(editor->Sheet(), editor->ContentDir(), 2));
  const uint64_t stepsHere = SheetCheck::StepsOnThisThread();
  std::unique_ptr<SheetCheck> done;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    done = runner.Collect();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_NE(done, nullptr) << "the worker gave nothing back";
  EXPECT_EQ(done->revision(), 2u);
  EXPECT_TRUE(done->Done());
  EXPECT_EQ(SheetCheck::StepsOnThisThread(), stepsHere) << "the check ran on the caller's thread";
  ExpectSameVerdict(done->verdict(), editor->Verdict());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(runner.Collect(), nullptr) << "the replaced check came back after the current one";
  // A check still running when the runner goes is given up, not waited for to its end.
  runner.Start(std::make_unique<SheetCheck>(editor->Sheet(), editor->ContentDir(), 3));
}

// The editor in the whole game, opened with the runner each test gives it.
class EditorVerdict : public ::testing::Test {
 protected:
  void Open(std::unique_ptr<editor::VerdictRunner> runner) {
    game = std::make_unique<game_test::Game>(store);
    ASSERT_TRUE(game->RunUntilPlaying());
    screen = game->Get<EditorScreen>();
    ASSERT_NE(screen, nullptr);
    if (runner) screen->UseVerdictRunner(std::move(runner));
    screen->Open();
    ASSERT_GE(game->RunUntil([&] { return screen->model() != nullptr; }, 60), 0);
  }
  void Stroke(const Line& line) {
    const eng::Camera& camera = game->world().camera();
    screen->Stroke(camera.WorldToScreen(glm::vec2(line.a)), camera.WorldToScreen(glm::vec2(line.b)));
  }
  void Tap(glm::vec2 at) {
    const eng::Camera& camera = game->world().camera();
    screen->Stroke(camera.WorldToScreen(at), camera.WorldToScreen(at));
  }
  std::string VerdictLine() const {
    const eng::GameObject* line = game->Find("Editor Verdict");
    const eng::Text* text = line ? line->GetComponent<eng::Text>() : nullptr;
    return text ? text->text : "(no verdict line)";
  }
  // Frames until the sheet on screen has its verdict (the steps runner: one step a frame).
  int AwaitVerdict(int limit = 400) {
    return game->RunUntil([&] { return !screen->IsChecking(); }, limit);
  }

  eng::MemoryPreferences store;
  std::unique_ptr<game_test::Game> game;
  EditorScreen* screen = nullptr;
};

std::unique_ptr<editor::VerdictRunner> OneStepAFrame() {
  return std::make_unique<editor::SteppedVerdictRunner>(std::chrono::microseconds{0});
}

TEST_F(EditorVerdict, EditsOneAFrameSpendAtMostOneStepOfTheCheckOnAFrame) {
  ASSERT_NO_FATAL_FAILURE(Open(OneStepAFrame()));
  ASSERT_GE(AwaitVerdict(), 0);
  // Eight cuts and three taps, one a frame: each frame (with the edit made before it) runs at
  // most one step, and no verdict shows while the sheet keeps changing.
  std::vector<std::function<void()>> edits;
  for (const Line& line : kEightFlaps) edits.push_back([this, line] { Stroke(line); });
  for (int i = 0; i < 3; ++i) edits.push_back([this] { Tap({0.6f, 2.9f}); });
  for (const auto& edit : edits) {
    const uint64_t before = SheetCheck::StepsOnThisThread();
    edit();
    game->Run(1);
    EXPECT_LE(SheetCheck::StepsOnThisThread() - before, 1u) << screen->message();
    EXPECT_TRUE(screen->IsChecking());
    EXPECT_EQ(screen->verdict(), nullptr);
    EXPECT_EQ(VerdictLine(), "Checking...");
  }
  ASSERT_EQ(screen->model()->FlapCount(), 8) << screen->message();
  // Left alone, the check of the last sheet comes in over several frames, one step each.
  int frames = 0;
  while (screen->IsChecking()) {
    const uint64_t before = SheetCheck::StepsOnThisThread();
    game->Run(1);
    EXPECT_LE(SheetCheck::StepsOnThisThread() - before, 1u);
    ASSERT_LT(++frames, 400);
  }
  EXPECT_GT(frames, 3) << "the check of a cut sheet came in one piece";
  ASSERT_NE(screen->verdict(), nullptr);
  ExpectSameVerdict(*screen->verdict(), screen->model()->Verdict());
  EXPECT_NE(VerdictLine(), "Checking...");
}

TEST_F(EditorVerdict, TheWorkerLeavesTheFrameThreadFreeAndAnswersOnALaterFrame) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  GTEST_SKIP() << "a build without threads checks in steps (the test above)";
#endif
  ASSERT_NO_FATAL_FAILURE(Open(nullptr));  // the runner the game makes for itself
  const uint64_t before = SheetCheck::StepsOnThisThread();
  for (const Line& line : kTwoFlaps) {
    Stroke(line);
    game->Run(1);
  }
  Tap({1.5f, 2.7f});
  EXPECT_TRUE(screen->IsChecking()) << "the verdict came on the frame of the edit";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (screen->IsChecking() && std::chrono::steady_clock::now() < deadline) {
    game->Run(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(screen->IsChecking()) << "no verdict in two minutes";
  EXPECT_EQ(SheetCheck::StepsOnThisThread(), before) << "the check ran on the frame thread";
  ASSERT_NE(screen->verdict(), nullptr);
  EXPECT_TRUE(screen->verdict()->savable) << screen->verdict()->problem;
  ExpectSameVerdict(*screen->verdict(), screen->model()->Verdict());
}

TEST_F(EditorVerdict, AVerdictOfAnEarlierSheetIsDropped) {
  auto held = std::make_unique<HeldVerdictRunner>();
  HeldVerdictRunner* runner = held.get();
  ASSERT_NO_FATAL_FAILURE(Open(std::move(held)));
  Stroke(kTwoFlaps[0]);
  const size_t first = runner->started.size() - 1;
  Stroke(kTwoFlaps[1]);
  Tap({1.5f, 2.7f});
  const size_t last = runner->started.size() - 1;
  ASSERT_GT(last, first);
  runner->Release(first);
  game->Run(2);
  EXPECT_TRUE(screen->IsChecking()) << "the verdict of an earlier sheet was shown";
  EXPECT_EQ(VerdictLine(), "Checking...");
  runner->Release(last);
  game->Run(1);
  ASSERT_NE(screen->verdict(), nullptr);
  EXPECT_TRUE(screen->verdict()->savable) << screen->verdict()->problem;
  ExpectSameVerdict(*screen->verdict(), screen->model()->Verdict());
}

TEST_F(EditorVerdict, SaveWaitsForTheVerdictOfTheSheetItSavesAndRefusesOneThatFails) {
  ASSERT_NO_FATAL_FAILURE(Open(OneStepAFrame()));
  for (const Line& line : kTwoFlaps) Stroke(line);
  Tap({1.5f, 2.7f});
  screen->Save();
  EXPECT_EQ(screen->message(), "Waiting for the check to finish");
  // Nothing is kept while the check runs; the verdict that comes saves the sheet it belongs to.
  while (screen->IsChecking()) {
    EXPECT_TRUE(editor::MyLevels::List().empty()) << "saved before its verdict came";
    game->Run(1);
  }
  const std::vector<editor::SavedLevel> saved = editor::MyLevels::List();
  ASSERT_EQ(saved.size(), 1u) << screen->message();
  EXPECT_EQ(screen->message(), "Saved as My level 1");
  EXPECT_EQ(saved[0].levelText, screen->model()->LevelText());

  // An edit after Save calls the save off: the sheet it was pressed for is gone.
  screen->Save();
  EXPECT_EQ(screen->message(), "Saved as My level 1") << "a sheet with its verdict waited";
  Tap({1.5f, 2.7f});
  screen->Save();
  Tap({1.5f, 2.7f});
  ASSERT_GE(AwaitVerdict(), 0);
  game->Run(2);
  EXPECT_EQ(screen->message().rfind("This flap now folds", 0), 0u)
      << "the called-off save ran: " << screen->message();
  EXPECT_EQ(editor::MyLevels::List().size(), 1u);
  EXPECT_EQ(editor::MyLevels::List()[0].levelText, saved[0].levelText) << "the called-off save wrote";

  // A sheet whose check fails is refused once its verdict comes. A strip cut off a strip is a
  // flap of a flap, placed last in the order: the check asks for it first.
  screen->model()->Clear();
  Stroke({{-3, 1.0}, {3, 1.0}});
  Stroke({{-3, 2.6}, {3, 2.6}});
  screen->Save();
  ASSERT_GE(AwaitVerdict(), 0);
  ASSERT_NE(screen->verdict(), nullptr);
  EXPECT_FALSE(screen->verdict()->savable);
  EXPECT_EQ(screen->message().rfind("Not saved: ", 0), 0u) << screen->message();
  EXPECT_EQ(editor::MyLevels::List().size(), 1u);
  screen->TestPlay();
  EXPECT_EQ(screen->message().rfind("Nothing to play yet: ", 0), 0u) << screen->message();
  // Test play waits the same way, and plays the sheet once its verdict says it can be won.
  Tap({0.0f, 1.8f});  // the inner strip folds second now
  screen->TestPlay();
  EXPECT_EQ(screen->message(), "Waiting for the check to finish");
  EXPECT_FALSE(screen->IsTestPlaying());
  ASSERT_GE(AwaitVerdict(), 0);
  EXPECT_TRUE(screen->IsTestPlaying()) << screen->message();
}

}  // namespace
