// The delay cache: which durations share a wait object, and how long a shared wait lasts.
#include "common/yielders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

struct ShareCase {
  float a;
  float b;
  bool same;
};

TEST(Yielders, DurationsThatRoundAlikeShareOneObject) {
  const ShareCase cases[] = {
      {0.25f, 0.25f, true},
      {0.25f, 0.05f, false},
      {0.125f, 0.12f, true},  // 12.5 goes to the even 12
      {0.125f, 0.13f, false},
      {0.135f, 0.14f, true},  // the single-precision 0.135 lies just above the half
      {0.254f, 0.25f, true},
      {0.255f, 0.25f, true},  // widened first: single-precision arithmetic would
                              // make 25.5, then 26
      {0.255f, 0.26f, false},
      {0.0f, -0.0f, true},
  };
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(Yielders::Get(c.a) == Yielders::Get(c.b), c.same);
  }
}

TEST(Yielders, TheSharedObjectWaitsTheRoundedDuration) {
  EXPECT_EQ(Yielders::Get(0.254f)->seconds, 0.25f);
  EXPECT_EQ(Yielders::Get(0.135f)->seconds, 0.14f);
  EXPECT_EQ(Yielders::Get(1.999f)->seconds, 2.0f);
}

TEST(Yielders, ADurationThatIsNotANumberIsLoggedAndWaitsNoTime) {
  eng::LogCapture log;
  const eng::WaitForSeconds* wait = Yielders::Get(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(wait, Yielders::Get(0.0f));
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "not a finite number"), 1);
}

TEST(Yielders, EndOfFrameIsOneSharedObject) {
  EXPECT_EQ(Yielders::EndOffFrame(), Yielders::EndOffFrame());
}

class Host : public eng::ComponentOf<Host> {};

TEST(Yielders, RoutinesWaitOnTheSharedObjects) {
  eng::World world;
  Host& host = world.CreateObject("host").AddComponent<Host>();
  std::vector<uint64_t> resumedAt;
  auto wait = [&]() -> eng::Routine {
    co_await Yielders::Get(0.254f);
    resumedAt.push_back(world.frameCount());
    co_await Yielders::EndOffFrame();
    resumedAt.push_back(world.frameCount());
  };
  host.StartRoutine(wait());
  // Sixteenth-second frames: 0.25 s is reached exactly in frame 4; 0.254 s would need frame 5.
  for (int i = 0; i < 6; ++i) world.Frame(1.0 / 16.0);
  EXPECT_EQ(resumedAt, (std::vector<uint64_t>{4, 4}));
}

}  // namespace
