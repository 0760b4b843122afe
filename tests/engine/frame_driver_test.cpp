// The one frame body every platform runs: the step it hands the world, the size it follows, and
// when it builds and presents a list.
#include "engine/frame_driver.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/render_list.h"
#include "engine/routine.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "platform/template/template_platform.h"

namespace {

// A platform whose clock, size and events the test sets.
class ScriptedPlatform final : public eng::Platform {
 public:
  // Seconds. Only the test moves this clock, so a frame's length is exactly what the test added.
  double now = 0.0;
  glm::ivec2 size{300, 600};
  // Reported by one PollEvents call and then cleared, so a flag set here lasts for a single frame.
  eng::PlatformEvents next;
  // The wait asked for at each poll. PollEvents records it and returns at once; a test that wants
  // the sleep to have happened advances the clock itself.
  std::vector<double> waits;
  int presents = 0;

  eng::PlatformEvents PollEvents(eng::Input&, double waitSeconds) override {
    waits.push_back(waitSeconds);
    const eng::PlatformEvents e = next;
    next = {};
    return e;
  }
  double Time() const override { return now; }
  glm::ivec2 DrawableSize() const override { return size; }
  void Present(const eng::RenderList&) override { ++presents; }
  bool OpenAudio(eng::AudioMixer&) override { return false; }
  void WakeFromOutside() override { next.outsideChange = true; }
  void Close() override {}
};

// The driver is built from the world and the platform, so it must be declared after both; members
// are also destroyed in reverse, the driver first.
struct FrameDriverTest : ::testing::Test {
  eng::World world;
  ScriptedPlatform platform;
  eng::FrameDriver driver{world, platform};
  // The clock moves before the step, so the frame that runs is the one that sees the advance.
  void StepAfter(double seconds) {
    platform.now += seconds;
    driver.Step();
  }
};

TEST_F(FrameDriverTest, TheStepIsTheClocksAdvanceButAStallNeverJumpsTheGame) {
  StepAfter(0.016);
  EXPECT_NEAR(world.deltaTime(), 0.016, 1e-6);
  StepAfter(5.0);  // a window drag, a breakpoint
  EXPECT_NEAR(world.deltaTime(), eng::FrameDriver::kLongestStep, 1e-6);
  driver.StepFixed(0.5);
  EXPECT_NEAR(world.deltaTime(), 0.5, 1e-6) << "a fixed step is taken as it stands";
}

TEST_F(FrameDriverTest, TheCameraFollowsTheDrawableAndAResizeRedrawsAnUnchangedScreen) {
  world.CreateObject("sheet").AddComponent<eng::SpriteRenderer>().sprite =
      eng::MakeRectSprite("", {1.0f, 1.0f});
  // The first of the five frames presents the sheet; the other four find nothing changed.
  for (int i = 0; i < 5; ++i) StepAfter(0.016);
  EXPECT_EQ(world.camera().screenWidth, 300);
  EXPECT_EQ(world.camera().screenHeight, 600);
  EXPECT_EQ(platform.presents, 1) << "an unchanged screen is presented once";
  // Both sides double, so the aspect ratio stays the same and the pixel size alone has to bring
  // about the redraw.
  platform.size = {600, 1200};
  StepAfter(0.016);
  EXPECT_EQ(world.camera().screenWidth, 600);
  EXPECT_EQ(platform.presents, 2);
  platform.next.mustRedraw = true;  // the window system lost the picture
  StepAfter(0.016);
  EXPECT_EQ(platform.presents, 3);
  StepAfter(0.016);
  EXPECT_EQ(platform.presents, 3);
}

TEST_F(FrameDriverTest, AMovingSpriteIsPresentedEveryFrameAndAScreenAtRestBuildsNothing) {
  eng::GameObject& box = world.CreateObject("box");
  box.AddComponent<eng::SpriteRenderer>().sprite = eng::MakeRectSprite("", {1.0f, 1.0f});
  // The tween lasts 0.1 seconds, which is six frames of 1/60, so each of the six steps below has a
  // new position to show.
  world.tweens().MoveX(box, 2.0f, 0.1f);
  for (int i = 0; i < 6; ++i) StepAfter(1.0 / 60.0);
  EXPECT_EQ(platform.presents, 6);
  // Ten further frames let the finished tween settle before the counters are read.
  for (int i = 0; i < 10; ++i) StepAfter(1.0 / 60.0);
  // Lists built and lists presented are counted apart, since a list could be built and then not
  // presented. At rest neither count may grow.
  const uint64_t built = driver.listsBuilt();
  const int presented = platform.presents;
  for (int i = 0; i < 30; ++i) StepAfter(1.0 / 60.0);
  EXPECT_EQ(driver.listsBuilt(), built);
  EXPECT_EQ(platform.presents, presented);
  EXPECT_LT(platform.waits.back(), 0.0) << "at rest the platform may sleep until an event";
}

// Waits on game time, then moves its object, which must be drawn.
class Alarm : public eng::ComponentOf<Alarm> {
 public:
  bool rang = false;

 protected:
  void Start() override { StartRoutine(Ring(), "Alarm"); }

 private:
  // The wait runs on game time, so it ends in the first frame whose step carries the world past
  // the two seconds.
  eng::Routine Ring() {
    co_await eng::WaitForSeconds{2.0f};
    rang = true;
    transform().SetPosition({1.0f, 0.0f, 0.0f});
  }
};

TEST_F(FrameDriverTest, AnIdleWorldSleepsUntilItsTimedWaitIsDueAndTheStepCoversTheSleep) {
  eng::GameObject& clock = world.CreateObject("clock");
  clock.AddComponent<eng::SpriteRenderer>().sprite = eng::MakeRectSprite("", {1.0f, 1.0f});
  Alarm& alarm = clock.AddComponent<Alarm>();
  for (int i = 0; i < 4; ++i) StepAfter(0.016);
  // The wait begins in the first frame, and the three frames after it use up 0.048 of the 2
  // seconds, leaving 1.952.
  const double wait = driver.IdleWait();
  EXPECT_NEAR(wait, 2.0 - 3 * 0.016, 1e-6) << "the first frame's step is the clock's 0.016 too";
  const int presented = platform.presents;
  // All of the 1.952 seconds must reach the world in this one step; a step cut short would leave
  // the alarm still waiting.
  StepAfter(wait);  // the platform slept that long in PollEvents
  EXPECT_NEAR(platform.waits.back(), wait, 1e-9);
  EXPECT_TRUE(alarm.rang) << "one step covers the sleep, so the wait ends when it is due";
  EXPECT_EQ(platform.presents, presented + 1) << "what it moved is drawn";
}

// A meter that moves its object every `period` seconds of game time, a change only the screen
// shows: it asks for the frame to be drawn and for a frame when the next move is due.
class Meter : public eng::ComponentOf<Meter> {
 public:
  double period = 0.5;
  int moves = 0;

 protected:
  void Update() override {
    const double now = world().time();
    // The small slack absorbs rounding in the summed times. Without it, a frame landing a hair
    // before the due time would move nothing and need yet another wake. As next_ starts at 0, the
    // first Update moves at once.
    if (now + 1e-9 >= next_) {
      // Counted from the present time, not from the missed due time, so a late frame makes one
      // move and does not catch up with several.
      next_ = now + period;
      transform().SetPosition({static_cast<float>(++moves), 0.0f, 0.0f});
      world().RequestDraw();
    }
    // Outside the condition, so a frame that moves nothing still asks to be woken for the coming
    // move.
    world().WakeAt(next_);
  }

 private:
  double next_ = 0.0;
};

TEST_F(FrameDriverTest, AChangeOnlyTheScreenShowsIsDrawnInItsOwnFrameAndTheLoopSleepsRightAfter) {
  eng::GameObject& meter = world.CreateObject("meter");
  meter.AddComponent<eng::SpriteRenderer>().sprite = eng::MakeRectSprite("", {1.0f, 1.0f});
  Meter& m = meter.AddComponent<Meter>();
  for (int i = 0; i < 4; ++i) StepAfter(0.016);
  for (int move = 0; move < 3; ++move) {
    // The first move comes in the first frame and three more frames follow, so the first wait is
    // about 0.5 - 0.048 = 0.452 seconds. Later waits start right after a move.
    const double wait = driver.IdleWait();
    ASSERT_GT(wait, 0.0) << "asleep between moves";
    const int presented = platform.presents, moves = m.moves;
    StepAfter(wait);
    EXPECT_EQ(m.moves, moves + 1);
    EXPECT_EQ(platform.presents, presented + 1) << "the move is drawn";
    EXPECT_GT(driver.IdleWait(), 0.0) << "no second frame: nothing else reads what moved";
  }
}

// Reads a flag set from outside the world (as the level manager reads the network's state),
// and shows what it read by where its object stands.
class OutsideReader : public eng::ComponentOf<OutsideReader> {
 public:
  // Must be set before the first frame, as Update reads through it without a check, and what it
  // points to must outlive the last frame.
  const bool* flag = nullptr;

 protected:
  // The position is written in every frame, even when it is the same; the test relies on such a
  // write not keeping the world awake.
  void Update() override { transform().SetPosition({*flag ? 1.0f : 0.0f, 0.0f, 0.0f}); }
};

TEST_F(FrameDriverTest, AnOutsideWakeRunsABusyFrameThatEveryReaderSeesThenTheWorldRestsAgain) {
  bool online = true;
  eng::GameObject& reader = world.CreateObject("reader");
  reader.AddComponent<eng::SpriteRenderer>().sprite = eng::MakeRectSprite("", {1.0f, 1.0f});
  reader.AddComponent<OutsideReader>().flag = &online;
  for (int i = 0; i < 4; ++i) StepAfter(0.016);
  ASSERT_LT(driver.IdleWait(), 0.0) << "at rest before the change";
  const int presented = platform.presents;
  // The flag changes before the wake is sent, so the woken frame already reads the new value.
  online = false;
  platform.WakeFromOutside();
  StepAfter(5.0);  // asleep until the wake
  // IdleWait gives 0 when the next frame should run at once, a positive number of seconds until a
  // timed wake, and a negative number when only an event can end the sleep.
  EXPECT_EQ(driver.IdleWait(), 0.0) << "the woken frame counts as busy: the next runs too";
  EXPECT_EQ(platform.presents, presented + 1) << "what the reader moved is drawn";
  StepAfter(0.016);
  EXPECT_LT(driver.IdleWait(), 0.0) << "then the world rests again";
}

TEST(TemplatePlatform, AWakeFromOutsideIsReportedByTheNextPollOnly) {
  auto platform = eng::TemplatePlatform::Open(eng::PlatformConfig{});
  ASSERT_NE(platform, nullptr);
  eng::Input input;
  platform->WakeFromOutside();
  // The poll may wait up to 30 seconds, but the wake sent beforehand is already pending. The
  // second poll, with no wait allowed, shows that the first one used it up.
  EXPECT_TRUE(platform->PollEvents(input, 30.0).outsideChange) << "a pending wake ends the sleep at once";
  EXPECT_FALSE(platform->PollEvents(input, 0.0).outsideChange);
}

TEST_F(FrameDriverTest, RunEndsWhenThePlatformAsksToCloseAndTellsTheWorld) {
  // Set before Run, which loops until a close is asked for; this platform never asks by itself, so
  // the call would not return.
  platform.next.closeRequested = true;
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_TRUE(driver.closeRequested());
  EXPECT_TRUE(world.quitRequested());
}

TEST(TemplatePlatform, RunsTheFrameBodyOnARealClock) {
  eng::World world;
  auto platform = eng::TemplatePlatform::Open(eng::PlatformConfig{});
  ASSERT_NE(platform, nullptr);
  world.CreateObject("sheet").AddComponent<eng::SpriteRenderer>().sprite =
      eng::MakeRectSprite("", {1.0f, 1.0f});
  eng::FrameDriver driver(world, *platform);
  for (int i = 0; i < 3; ++i) driver.Step();
  EXPECT_EQ(world.frameCount(), 3u);
  // Neither the test nor the config it passes names a size, so 540 is the width the platform opens
  // with by default.
  EXPECT_EQ(world.camera().screenWidth, 540);
  // Three frames run, but the sheet never changes, so only one is presented.
  EXPECT_EQ(platform->framesPresented(), 1u);
}

}  // namespace
