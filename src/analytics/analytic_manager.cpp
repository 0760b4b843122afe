/*
 * Turns the game's analytics calls into AnalyticCall records and shows them to one process-wide
 * trace, if one is set. The monetize helpers go through M_Log, which names the two parameters, and
 * then through LogEvent; LogWatchAds calls LogEvent itself. Without a trace the calls have no
 * effect.
 */
#include "analytics/analytic_manager.h"

#include <utility>

#include "analytics/analytic_names.h"

namespace {
// Holds the trace as a function-local static, built on first use, so a call made during another
// file's static initialisation still finds a constructed object. It is returned by reference so
// that SetTrace can replace it.
std::function<void(const AnalyticCall&)>& Trace() {
  static std::function<void(const AnalyticCall&)> trace;
  return trace;
}
}  // namespace

void AnalyticManager::SetTrace(std::function<void(const AnalyticCall&)> trace) {
  Trace() = std::move(trace);
}

// The two seams forward nothing to the analytics service.
void AnalyticManager::SetFirebaseUserProperties(const std::string& name, const std::string& property) {
  // The test comes first because calling an empty std::function throws std::bad_function_call. A
  // user property carries its value in the last field and leaves the parameter list empty.
  if (Trace()) Trace()(AnalyticCall{AnalyticCall::Kind::UserProperty, name, {}, property});
}

void AnalyticManager::LogEvent(const std::string& eventName,
                               const std::vector<AnalyticParameter>& parameters) {
  // The record is a temporary that ends with this statement, so a trace that wants to keep it must
  // copy it.
  if (Trace()) Trace()(AnalyticCall{AnalyticCall::Kind::Event, eventName, parameters, {}});
}

void AnalyticManager::LogEvent(const std::string& eventName, const std::string& paramName,
                               const std::string& paramValue) {
  if (Trace()) Trace()(AnalyticCall{AnalyticCall::Kind::Event, eventName, {{paramName, paramValue}}, {}});
}

void AnalyticManager::LogEvent(const std::string& eventName) {
  if (Trace()) Trace()(AnalyticCall{AnalyticCall::Kind::Event, eventName, {}, {}});
}

// An empty detail is still sent as a parameter, so these events have two parameters whatever the
// arguments.
void AnalyticManager::M_Log(const char* eventName, const std::string& reason, const std::string& detail) {
  LogEvent(eventName, {{AnalyticParam::reason, reason}, {AnalyticParam::detail, detail}});
}

// For example, ("shop", "") becomes the event "monetize_reward_click" with Reason = "shop" and
// detail = "".
void AnalyticManager::M_LogClickVideo(const std::string& r, const std::string& d) {
  M_Log(AnalyticEvent::MONETIZE_REWARD_CLICK, r, d);
}
void AnalyticManager::M_LogNoReward(const std::string& r, const std::string& d) {
  M_Log(AnalyticEvent::MONETIZE_NO_REWARD, r, d);
}
void AnalyticManager::M_LogNoInterstitial(const std::string& r, const std::string& d) {
  M_Log(AnalyticEvent::MONETIZE_NO_INTERSTITIAL, r, d);
}
void AnalyticManager::M_LogRewardFailed(const std::string& r, const std::string& d) {
  M_Log(AnalyticEvent::MONETIZE_REWARD_FAILED, r, d);
}
void AnalyticManager::M_LogRewardSkipped(const std::string& r, const std::string& d) {
  M_Log(AnalyticEvent::MONETIZE_REWARD_SKIPPED, r, d);
}
void AnalyticManager::M_LogInterstitialFailed(const std::string& r, const std::string& d) {
  M_Log(AnalyticEvent::MONETIZE_INTERSTITIAL_FAILED, r, d);
}
void AnalyticManager::M_LogRewardShow(const std::string& r, const std::string& d) {
  M_Log(AnalyticEvent::MONETIZE_REWARD_SHOW, r, d);
}
void AnalyticManager::M_LogRewardSuccess(const std::string& r, const std::string& d) {
  M_Log(AnalyticEvent::MONETIZE_REWARD_SUCCESS, r, d);
}
void AnalyticManager::M_LogInterstitialSuccess(const std::string& r, const std::string& d) {
  M_Log(AnalyticEvent::MONETIZE_INTERSTITIAL_SUCCESS, r, d);
}
void AnalyticManager::M_LogRewardNoInternet(const std::string& r, const std::string& d) {
  M_Log(AnalyticEvent::MONETIZE_REWARD_NO_INTERNET, r, d);
}
void AnalyticManager::M_LogInterstitialNoInternet(const std::string& r, const std::string& d) {
  M_Log(AnalyticEvent::MONETIZE_INTERSTITIAL_NO_INTERNET, r, d);
}
void AnalyticManager::M_LogNoRewardNoInterstitial(const std::string& r, const std::string& d) {
  M_Log(AnalyticEvent::MONETIZE_NO_REWARD_NO_INTERSTITIAL, r, d);
}

// Does not use M_Log, whose second value is a string: the amount stays an int64_t in the
// parameter's variant, and a reader of the trace has to look for that alternative.
void AnalyticManager::LogWatchAds(const std::string& reason, int64_t amount) {
  LogEvent(AnalyticEvent::WATCH_ADS, {{AnalyticParam::reason, reason}, {AnalyticParam::amount, amount}});
}
