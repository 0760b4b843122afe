// The services start-up: its order on the main thread, the dependency check completing on the
// analytics worker (failed and successful), the messaging token and its replacement.
#include "analytics/game_services.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "analytics/analytic_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "host/analytics.h"
#include "host/attribution.h"
#include "host/push_messaging.h"
#include "host/social_client.h"
#include "services/local_push_messaging.h"
#include "services/memory_social_client.h"
#include "services/recording_analytics.h"
#include "services/recording_attribution.h"
#include "social/fb_manager.h"

namespace {

// Runs a GameServices component in a small world against recording services. Members are destroyed
// in reverse order, so world_ and its component go after those services; TearDown has set the
// current-service pointers to null by then.
class GameServicesTest : public testing::Test {
 protected:
  // Has to run before Start, because the component uses whatever is current when it starts. The
  // analytics object is created here and not as a plain member, since the dependency status is
  // fixed at its construction.
  void Install(host::DependencyStatus status) {
    analytics_ = std::make_unique<services::RecordingAnalytics>(status);
    host::SetCurrentAnalytics(analytics_.get());
    host::SetCurrentAttribution(&attribution_);
    host::SetCurrentPushMessaging(&push_);
    host::SetCurrentSocialClient(&social_);
    eng::SetCurrentPreferences(&prefs_);
    AnalyticManager::SetTrace([this](const AnalyticCall& call) { calls_.push_back(call); });
  }
  void TearDown() override {
    // Both workers are drained before anything is unset, so no late callback can reach the trace
    // or a service that has just been withdrawn. The null check covers a test that never called
    // Install.
    if (analytics_) analytics_->Flush();
    push_.Flush();
    AnalyticManager::SetTrace(nullptr);
    host::SetCurrentAnalytics(nullptr);
    host::SetCurrentAttribution(nullptr);
    host::SetCurrentPushMessaging(nullptr);
    host::SetCurrentSocialClient(nullptr);
    eng::SetCurrentPreferences(nullptr);
  }
  // Adding the component does not run its Start; the first frame does. A test that has to prepare
  // the component therefore adds it by hand and runs the frame afterwards.
  GameServices& Start() {
    GameServices& services = world_.CreateObject("Game Services").AddComponent<GameServices>();
    world_.Frame(1.0 / 60.0);  // Start
    return services;
  }
  // Wait for the worker threads, then let the main thread deliver the social client's answers.
  void Settle() {
    // Analytics goes first, because its worker attaches the messaging handlers once the dependency
    // check succeeds. Then messaging can deliver to them.
    analytics_->Flush();
    push_.Flush();
    social_.Pump();
  }

  std::vector<AnalyticCall> calls_;  // written on the worker: read after Flush only
  eng::World world_;
  eng::MemoryPreferences prefs_;
  std::unique_ptr<services::RecordingAnalytics> analytics_;
  services::RecordingAttribution attribution_{"device-1"};
  services::LocalPushMessaging push_;
  services::MemorySocialClient social_;
};

TEST_F(GameServicesTest, StartRunsItsStepsInOrderAndTheCheckOnTheWorker) {
  Install(host::DependencyStatus::Available);
  eng::LogCapture log;
  GameServices& services = Start();
  push_.Start();
  Settle();
  EXPECT_TRUE(analytics_->completedOnWorker());
  EXPECT_TRUE(services.FirebaseInited());
  EXPECT_EQ(analytics_->sessionTimeout(), std::chrono::seconds(30 * 60));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Analytics initialised"));

  // Main-thread steps, in order: push registration, the check, the social wrapper, attribution.
  const std::vector<std::string> steps = {"token registration on start on",
                                          "\"check_dependencies\"",
                                          "social client: initialising",
                                          "\"set_debug\"",
                                          "\"init\"",
                                          "\"start\""};
  // Collects the known steps in the order their log lines appear. Only the first six matches are
  // compared, so a step that is logged again later does no harm, but one logged twice early would.
  std::vector<std::string> order;
  for (const eng::LogLine& line : log.lines()) {
    for (const std::string& step : steps) {
      if (line.text.find(step) != std::string::npos) order.push_back(step);
    }
  }
  // Stops the test if there are too few matches; otherwise the range built on the next line would
  // run past the end.
  ASSERT_GE(order.size(), steps.size());
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + static_cast<long>(steps.size())), steps);
  EXPECT_FALSE(attribution_.debug());
  EXPECT_TRUE(attribution_.hasDevKey());
  EXPECT_EQ(attribution_.appId(), "");
  EXPECT_TRUE(attribution_.started());
  ASSERT_TRUE(services.fbManager);
  EXPECT_TRUE(social_.IsInitialized());
  EXPECT_EQ(social_.activations(), 1);

  // On the worker: two user properties, then "Login".
  ASSERT_EQ(calls_.size(), 3u);
  EXPECT_EQ(calls_[0].kind, AnalyticCall::Kind::UserProperty);
  EXPECT_EQ(calls_[0].name, "last_login");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_yday counts from 0, so 1 January is 0 there and "1" in the property.
  EXPECT_EQ(calls_[0].property, std::to_string(local.tm_yday + 1));
  EXPECT_EQ(calls_[1].name, "app_version");
  EXPECT_EQ(calls_[1].property, "1.0.0");
  EXPECT_EQ(calls_[2].kind, AnalyticCall::Kind::Event);
  EXPECT_EQ(calls_[2].name, "Login");
}

TEST_F(GameServicesTest, TokensArriveAfterASuccessfulCheckAndReplaceEachOther) {
  Install(host::DependencyStatus::Available);
  GameServices& services = Start();
  Settle();  // handlers attached on the worker
  // The handlers are in place, but messaging has not been started, so there is no token to hand
  // over yet.
  EXPECT_EQ(services.FirebaseMesssageToken, "");
  push_.Start();
  Settle();
  // A copy, because the refresh below overwrites the component's field.
  const std::string first = services.FirebaseMesssageToken;
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, push_.token());
  push_.RefreshToken();
  Settle();
  EXPECT_NE(services.FirebaseMesssageToken, first);
  EXPECT_EQ(services.FirebaseMesssageToken, push_.token());
  push_.DeliverMessage({"sender", "m1", {{"title", "hello"}}});
  Settle();  // received and ignored
  EXPECT_EQ(services.FirebaseMesssageToken, push_.token());
}

TEST_F(GameServicesTest, AFailedCheckLogsOnceAndAttachesNothing) {
  Install(host::DependencyStatus::UnavailableOther);
  eng::LogCapture log;
  GameServices& services = Start();
  push_.Start();
  Settle();
  // The start and the refresh are the two moments at which a token could arrive. Trying both shows
  // that neither has a handler after a failed check.
  push_.RefreshToken();
  Settle();
  EXPECT_FALSE(services.FirebaseInited());
  EXPECT_EQ(services.FirebaseMesssageToken, "");
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "UnavailableOther"), 1);
  EXPECT_TRUE(calls_.empty());
  // Zero means the timeout was never set: that step belongs to the successful check only.
  EXPECT_EQ(analytics_->sessionTimeout(), std::chrono::seconds(0));
  EXPECT_TRUE(attribution_.started()) << "the rest of the start-up is unaffected";
}

TEST_F(GameServicesTest, AnExistingSocialWrapperIsKept) {
  Install(host::DependencyStatus::Available);
  auto existing = std::make_shared<FBManager>();
  GameServices& services = world_.CreateObject("Game Services").AddComponent<GameServices>();
  // Set between adding the component and its first frame, which is the only point where Start can
  // find a wrapper already there.
  services.fbManager = existing;
  world_.Frame(1.0 / 60.0);
  Settle();
  EXPECT_EQ(services.fbManager, existing);
  EXPECT_FALSE(social_.IsInitialized()) << "FirstInit was not called";
}

TEST(GameServicesDayTest, DayOfTheYear) {
  struct Case {
    int year, month, day;
    const char* expected;
  };
  // Covers the first day, the last day of a common and of a leap year, and a date in the second
  // month: 31 days of January plus 9 gives 40.
  for (const Case& c : {Case{2027, 1, 1, "1"}, Case{2028, 12, 31, "366"}, Case{2027, 12, 31, "365"},
                        Case{2027, 2, 9, "40"}}) {
    // tm counts years from 1900 and months from 0, hence the two subtractions. Noon keeps the date
    // the same even if mktime shifts the time by an hour for daylight saving.
    std::tm date{};
    date.tm_year = c.year - 1900;
    date.tm_mon = c.month - 1;
    date.tm_mday = c.day;
    date.tm_hour = 12;
    std::mktime(&date);  // fills in the day of the year
    EXPECT_EQ(GameServices::DayOfYearText(date), c.expected) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(GameServicesSingletonTest, SurvivesSceneLoads) {
  eng::MemoryPreferences prefs;
  eng::SetCurrentPreferences(&prefs);
  services::RecordingAnalytics analytics(host::DependencyStatus::UnavailableMissing);
  host::SetCurrentAnalytics(&analytics);
  eng::World world;
  eng::LogCapture log;
  GameServices& services = world.CreateObject("Game Services").AddComponent<GameServices>();
  // The instance is already set when the component has been added, before any frame has run.
  EXPECT_EQ(GameServices::Instance(), &services);
  // The new scene is empty, so the instance can only still be there because its object was carried
  // across the load.
  world.RegisterScene(1, eng::SceneDef{});
  world.LoadScene(1);
  world.Frame(1.0 / 60.0);
  // Waits for the worker's answer to the dependency check before the analytics pointer is cleared
  // below.
  analytics.Flush();
  EXPECT_EQ(GameServices::Instance(), &services);
  host::SetCurrentAnalytics(nullptr);
  eng::SetCurrentPreferences(nullptr);
}

}  // namespace
