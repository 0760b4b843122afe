/*
 * Starts push messaging, the social client and attribution straight from Start, while analytics
 * goes further only if its dependency check succeeds. The check's handler then runs SetupFirebase,
 * which sets the user properties and subscribes to push tokens and messages, so without that
 * success no token is recorded here. The callbacks capture this, so the object has to outlive
 * them.
 */
#include "analytics/game_services.h"

#include <chrono>

#include "analytics/analytic_manager.h"
#include "analytics/game_const.h"
#include "engine/log.h"
#include "host/attribution.h"
#include "social/fb_manager.h"

// The atomic flag rules out a default copy. A copy shares the FBManager and takes the token, but
// begins with firebaseInited false and no app.
GameServices::GameServices(const GameServices& other)
    : Singleton<GameServices>(other),
      fbManager(other.fbManager),
      FirebaseMesssageToken(other.FirebaseMesssageToken) {}

// tm_yday counts from 0, so 1 February (31) gives "32".
std::string GameServices::DayOfYearText(const std::tm& localDate) {
  return std::to_string(localDate.tm_yday + 1);
}

void GameServices::Start() {
  host::CurrentPushMessaging().SetTokenRegistrationOnInitEnabled(true);
  InitFirebase();
  // An fbManager that is already set is kept and not initialised again.
  if (!fbManager) {
    fbManager = std::make_shared<FBManager>();
    fbManager->FirstInit();
  }
  host::Attribution& attribution = host::CurrentAttribution();
  attribution.SetDebug(false);
  attribution.Init(GameConst::APPFLYER_APP_KEY(), "");
  attribution.Start();
}

void GameServices::InitFirebase() {
  host::CurrentAnalytics().CheckAndFixDependenciesAsync([this](host::DependencyStatus status) {
    if (status == host::DependencyStatus::Available) {
      app = host::CurrentAnalytics().DefaultApp();
      SetupFirebase();
    } else {
      eng::LogError(std::string("Could not resolve all analytics dependencies: ") +
                    host::DependencyStatusName(status));
    }
  });
}

void GameServices::SetupFirebase() {
  firebaseInited = true;
  eng::LogInfo("Analytics initialised");
  const std::time_t now = std::time(nullptr);
  // Both variants fill this local struct instead of the buffer that std::localtime may share
  // between threads; their arguments come in opposite order.
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  AnalyticManager::SetFirebaseUserProperties("last_login", DayOfYearText(local));
  AnalyticManager::SetFirebaseUserProperties("app_version", GameConst::GAME_VERSION);
  host::CurrentAnalytics().SetSessionTimeoutDuration(std::chrono::hours(0) + std::chrono::minutes(30) +
                                                     std::chrono::seconds(0));
  host::PushMessaging& messaging = host::CurrentPushMessaging();
  messaging.AddTokenReceived([this](const host::PushMessaging& sender, const host::TokenReceivedEvent& e) {
    OnTokenReceived(sender, e);
  });
  messaging.AddMessageReceived([this](const host::PushMessaging& sender,
                                      const host::MessageReceivedEvent& e) { OnMessageReceived(sender, e); });
  AnalyticManager::LogEvent("Login");
}

void GameServices::OnTokenReceived(const host::PushMessaging&, const host::TokenReceivedEvent& token) {
  FirebaseMesssageToken = token.token;
}

void GameServices::OnMessageReceived(const host::PushMessaging&, const host::MessageReceivedEvent&) {}
