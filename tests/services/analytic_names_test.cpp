// The analytics vocabulary as the reports read it: each logging helper sends its event under the
// agreed name with its parameters in order, and the names no helper sends (events, parameters,
// user properties kept for the reports) hold their agreed texts.
#include "analytics/analytic_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analytics/analytic_manager.h"

namespace {

// One name to check. The function returns the name as text, or a description of what went wrong,
// so a single comparison with the expected text covers both.
struct NameCase {
  const char* what;
  // Sends something through the seam and answers the name it went under; or, for a name no
  // helper sends, answers the name itself.
  std::function<std::string(std::vector<AnalyticCall>&)> name;
  const char* expected;
};

// A helper of the (reason, detail) family: its event, with "Reason" then "detail".
template <void (*Helper)(const std::string&, const std::string&)>
std::string Sent(std::vector<AnalyticCall>& calls) {
  // The two arguments differ, so a helper that swapped them would be caught.
  Helper("skip_level", "why");
  // A problem is returned in place of the name. Two calls, for instance, give "calls: 2", which
  // matches no expected name and so appears in the failure message.
  if (calls.size() != 1) return "calls: " + std::to_string(calls.size());
  const AnalyticCall& c = calls[0];
  // The size is tested first: on a list of another length the condition stops there, and entries 0
  // and 1 are not read.
  if (c.parameters.size() != 2 || c.parameters[0].name != AnalyticParam::reason ||
      std::get<std::string>(c.parameters[0].value) != "skip_level" ||
      c.parameters[1].name != AnalyticParam::detail ||
      std::get<std::string>(c.parameters[1].value) != "why") {
    return "parameters out of order or lost";
  }
  return c.name;
}

// Fits a plain constant to the same signature as Sent and ignores the list of calls. It keeps the
// pointer and not a copy, so the text must outlive the returned function.
std::function<std::string(std::vector<AnalyticCall>&)> Constant(const char* name) {
  return [name](std::vector<AnalyticCall>&) { return std::string(name); };
}

TEST(AnalyticNames, EveryNameIsTheAgreedText) {
  using M = AnalyticManager;
  // Sent takes the helper as a template argument, so each helper gets a function of its own that
  // fits the table without a capture. A helper with other parameters, such as LogWatchAds, needs a
  // lambda.
  const NameCase cases[] = {
      {"M_LogClickVideo", Sent<&M::M_LogClickVideo>, "monetize_reward_click"},
      {"M_LogNoReward", Sent<&M::M_LogNoReward>, "monetize_no_reward"},
      {"M_LogNoInterstitial", Sent<&M::M_LogNoInterstitial>, "monetize_no_interstitial"},
      {"M_LogRewardFailed", Sent<&M::M_LogRewardFailed>, "monetize_reward_failed"},
      {"M_LogRewardSkipped", Sent<&M::M_LogRewardSkipped>, "monetize_reward_skipped"},
      {"M_LogInterstitialFailed", Sent<&M::M_LogInterstitialFailed>, "monetize_interstitial_failed"},
      {"M_LogRewardShow", Sent<&M::M_LogRewardShow>, "monetize_reward_show"},
      {"M_LogRewardSuccess", Sent<&M::M_LogRewardSuccess>, "monetize_reward_success"},
      {"M_LogInterstitialSuccess", Sent<&M::M_LogInterstitialSuccess>, "monetize_interstitial_success"},
      {"M_LogRewardNoInternet", Sent<&M::M_LogRewardNoInternet>, "monetize_reward_no_internet"},
      {"M_LogInterstitialNoInternet", Sent<&M::M_LogInterstitialNoInternet>,
       "monetize_interstitial_no_internet"},
      {"M_LogNoRewardNoInterstitial", Sent<&M::M_LogNoRewardNoInterstitial>,
       "monetize_no_reward_no_interstitial"},
      {"LogWatchAds",
       [](std::vector<AnalyticCall>& calls) -> std::string {
         M::LogWatchAds("offer", 3);
         if (calls.size() != 1 || calls[0].parameters.size() != 2) return "not one call of two parameters";
         const AnalyticCall& c = calls[0];
         // The amount must be stored as int64_t: std::get throws when the variant holds another
         // type, even if the number is the same.
         if (c.parameters[0].name != "Reason" || std::get<std::string>(c.parameters[0].value) != "offer" ||
             c.parameters[1].name != "Amount" || std::get<int64_t>(c.parameters[1].value) != 3) {
           return "parameters out of order or lost";
         }
         return c.name;
       },
       "watch_ads"},
      {"FAILED_VIDEO", Constant(AnalyticEvent::FAILED_VIDEO), "failed_video"},
      {"NO_VIDEO", Constant(AnalyticEvent::NO_VIDEO), "no_video"},
      {"NO_INTERNET_VIDEO", Constant(AnalyticEvent::NO_INTERNET_VIDEO), "no_internet_video"},
      {"INTERSTITIAL_VIDEO", Constant(AnalyticEvent::INTERSTITIAL_VIDEO), "interstitial_video"},
      {"CLICK_VIDEO", Constant(AnalyticEvent::CLICK_VIDEO), "click_video"},
      {"COMPLETED_VIDEO", Constant(AnalyticEvent::COMPLETED_VIDEO), "completed_video"},
      {"MONETIZE_REWARD_CAPPED", Constant(AnalyticEvent::MONETIZE_REWARD_CAPPED), "monetize_reward_capped"},
      {"MONETIZE_INTERSTITIAL_CAPPED", Constant(AnalyticEvent::MONETIZE_INTERSTITIAL_CAPPED),
       "monetize_interstitial_capped"},
      {"param level", Constant(AnalyticParam::level), "level"},
      {"VERSION_INSTALL", Constant(UserProperties::VERSION_INSTALL), "version_install"},
      {"GEM", Constant(UserProperties::GEM), "gem"},
      {"TIME_PLAY", Constant(UserProperties::TIME_PLAY), "time_play"},
      {"DAY_PLAY", Constant(UserProperties::DAY_PLAY), "day_play"},
      {"UserID", Constant(UserProperties::UserID), "user_profile_id"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new list for each row, so that "exactly one call" is counted for that row alone.
    std::vector<AnalyticCall> calls;
    // The trace must be in place before the row's function runs, since the calls reach the list
    // through it.
    AnalyticManager::SetTrace([&calls](const AnalyticCall& call) { calls.push_back(call); });
    // EXPECT and not ASSERT: a mismatch must not leave the test early, because the trace still has
    // to be removed and the remaining names checked.
    EXPECT_EQ(c.name(calls), c.expected);
    // The trace holds a reference to this iteration's list, so it is removed before the list goes
    // out of scope; a later event would otherwise write to a dead object.
    AnalyticManager::SetTrace(nullptr);
  }
}

}  // namespace
