// The game's analytics vocabulary: event names, parameter names and user-property names.
// Events and parameters in lower case with underscores, as the analytics service expects; the
// parameter "Reason" is capitalised as the reports have always read it.
#pragma once

// Fixed strings for event names, parameter keys and user properties, grouped in three classes that
// cannot be instantiated. AnalyticManager takes its event names and keys from the first two, so
// changing a value here changes what a trace receives, while renaming a constant does not.
class AnalyticEvent {
 public:
  AnalyticEvent() = delete;
  // LogWatchAds sends this one, with a reason and a number rather than a reason and a detail.
  static constexpr const char* WATCH_ADS = "watch_ads";
  static constexpr const char* FAILED_VIDEO = "failed_video";
  static constexpr const char* NO_VIDEO = "no_video";
  static constexpr const char* NO_INTERNET_VIDEO = "no_internet_video";
  static constexpr const char* INTERSTITIAL_VIDEO = "interstitial_video";
  static constexpr const char* CLICK_VIDEO = "click_video";
  static constexpr const char* COMPLETED_VIDEO = "completed_video";
  static constexpr const char* MONETIZE_REWARD_CLICK = "monetize_reward_click";
  static constexpr const char* MONETIZE_NO_REWARD = "monetize_no_reward";
  static constexpr const char* MONETIZE_NO_INTERSTITIAL = "monetize_no_interstitial";
  static constexpr const char* MONETIZE_REWARD_FAILED = "monetize_reward_failed";
  static constexpr const char* MONETIZE_REWARD_SKIPPED = "monetize_reward_skipped";
  static constexpr const char* MONETIZE_INTERSTITIAL_FAILED = "monetize_interstitial_failed";
  static constexpr const char* MONETIZE_REWARD_SHOW = "monetize_reward_show";
  static constexpr const char* MONETIZE_REWARD_SUCCESS = "monetize_reward_success";
  static constexpr const char* MONETIZE_INTERSTITIAL_SUCCESS = "monetize_interstitial_success";
  static constexpr const char* MONETIZE_REWARD_NO_INTERNET = "monetize_reward_no_internet";
  static constexpr const char* MONETIZE_INTERSTITIAL_NO_INTERNET = "monetize_interstitial_no_internet";
  static constexpr const char* MONETIZE_NO_REWARD_NO_INTERSTITIAL = "monetize_no_reward_no_interstitial";
  // AnalyticManager has no helper for the two capped names; a caller passes them to LogEvent with
  // its own parameters.
  static constexpr const char* MONETIZE_REWARD_CAPPED = "monetize_reward_capped";
  static constexpr const char* MONETIZE_INTERSTITIAL_CAPPED = "monetize_interstitial_capped";
};

class AnalyticParam {
 public:
  AnalyticParam() = delete;
  static constexpr const char* reason = "Reason";
  // Capitalised like "Reason", unlike the two keys below. Code that compares keys as strings must
  // match the case exactly, so use the constants.
  static constexpr const char* amount = "Amount";
  static constexpr const char* level = "level";
  static constexpr const char* detail = "detail";
};

// These fit the name argument of SetFirebaseUserProperties, which takes the value as a string, so
// numbers have to be converted first.
class UserProperties {
 public:
  UserProperties() = delete;
  static constexpr const char* VERSION_INSTALL = "version_install";
  static constexpr const char* GEM = "gem";
  static constexpr const char* TIME_PLAY = "time_play";
  static constexpr const char* DAY_PLAY = "day_play";
  // The value is not the constant's name in lower case, as it is for the others in this class.
  static constexpr const char* UserID = "user_profile_id";
};
