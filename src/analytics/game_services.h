// GameServices: starts the outside services the game uses besides ads, once, when its object
// starts, and afterwards only records what they report back.
//
// Start, on the main thread, in this order:
//   1. push messaging registers for a token when it initialises;
//   2. InitFirebase: the analytics dependency check starts (nothing waits for it);
//   3. without an fbManager, one is made and its FirstInit called;
//   4. attribution: debug off, initialised with the developer key and an empty app identifier,
//      started.
// The check completes on the analytics service's worker thread, and so do its handler and
// SetupFirebase: on "Available" the default app is kept, firebaseInited is set, "last_login"
// (the local day of the year, 1 to 366) and "app_version" are set as user properties, the
// session time-out becomes 30 minutes, the messaging handlers are attached and "Login" is
// logged. Any other status is logged as an error once; nothing is retried. Tokens then arrive
// on the messaging service's thread, each replacing the last in FirebaseMesssageToken.
//
// Nothing on the main thread reads what the worker threads write here (the app handle, the flag
// and the token), so no lock is taken; the flag is atomic only so that a reader elsewhere sees
// a whole value.
#pragma once

#include <atomic>
#include <ctime>
#include <memory>
#include <string>

#include "common/singleton.h"
#include "host/analytics.h"
#include "host/push_messaging.h"

class FBManager;

class GameServices : public Singleton<GameServices> {
 public:
  static constexpr const char* kTypeName = "GameServices";

  std::shared_ptr<FBManager> fbManager;

  GameServices() = default;
  GameServices(const GameServices& other);

  bool FirebaseInited() const { return firebaseInited; }
  std::string FirebaseMesssageToken;

  // The "last_login" text of a local date: its day of the year, 1 to 366, without leading zeros.
  static std::string DayOfYearText(const std::tm& localDate);

 protected:
  void Start() override;

 private:
  void InitFirebase();
  void SetupFirebase();
  void OnTokenReceived(const host::PushMessaging& sender, const host::TokenReceivedEvent& token);
  void OnMessageReceived(const host::PushMessaging& sender, const host::MessageReceivedEvent& message);

  std::shared_ptr<const host::AnalyticsApp> app;
  std::atomic<bool> firebaseInited{false};
};
