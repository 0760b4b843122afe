// AnalyticManager: the one seam between the game and the analytics service.
//
//   AnalyticManager::M_LogRewardNoInternet(placement, "");      // reason, detail
//   AnalyticManager::LogEvent("Login");
//   AnalyticManager::SetFirebaseUserProperties("app_version", "1.0.0");
//
// LogEvent and SetFirebaseUserProperties are where an event or a user property would leave the
// process, and this game forwards nothing through them: no event or user property reaches the
// analytics service, whatever the arguments. The helpers build their parameter lists (reason
// first, then detail; or reason, then amount) and hand them to LogEvent.
//
// For the game's own checks a trace sees every call that reaches the seam, in the process only
// (SetTrace; tests and the developer console use it). It is called on the caller's thread: the
// services start-up logs from the analytics service's worker thread.
//
// All operations are static; the one-instance base only gives the facade its place in a scene.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "common/singleton.h"

struct AnalyticParameter {
  std::string name;
  std::variant<std::string, int64_t> value;
};

// One call that reached the seam: an event with its parameters, or a user property (name and
// value in `name` and `property`).
struct AnalyticCall {
  enum class Kind { Event, UserProperty };
  Kind kind = Kind::Event;
  std::string name;
  std::vector<AnalyticParameter> parameters;
  std::string property;
};

class AnalyticManager : public Singleton<AnalyticManager> {
 public:
  static constexpr const char* kTypeName = "AnalyticManager";

  static void SetFirebaseUserProperties(const std::string& name, const std::string& property);
  static void LogEvent(const std::string& eventName, const std::vector<AnalyticParameter>& parameters);
  static void LogEvent(const std::string& eventName, const std::string& paramName,
                       const std::string& paramValue);
  static void LogEvent(const std::string& eventName);

  static void M_LogClickVideo(const std::string& reason, const std::string& detail);
  static void M_LogNoReward(const std::string& reason, const std::string& detail);
  static void M_LogNoInterstitial(const std::string& reason, const std::string& detail);
  static void M_LogRewardFailed(const std::string& reason, const std::string& detail);
  static void M_LogRewardSkipped(const std::string& reason, const std::string& detail);
  static void M_LogInterstitialFailed(const std::string& reason, const std::string& detail);
  static void M_LogRewardShow(const std::string& reason, const std::string& detail);
  static void M_LogRewardSuccess(const std::string& reason, const std::string& detail);
  static void M_LogInterstitialSuccess(const std::string& reason, const std::string& detail);
  static void M_LogRewardNoInternet(const std::string& reason, const std::string& detail);
  static void M_LogInterstitialNoInternet(const std::string& reason, const std::string& detail);
  static void M_LogNoRewardNoInterstitial(const std::string& reason, const std::string& detail);
  static void LogWatchAds(const std::string& reason, int64_t amount);

  // In-process only; an empty function removes the trace. Set it before the calls it watches.
  static void SetTrace(std::function<void(const AnalyticCall&)> trace);

 private:
  static void M_Log(const char* eventName, const std::string& reason, const std::string& detail);
};
