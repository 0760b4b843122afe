// Keys and identifiers of the outside services, as the game hands them over: the mediation
// service's SDK key and ad units, the attribution service's developer key, and the social
// client's share link, picture, title and liked page, and the game's store page.
//
//   const host::ServiceSettings& settings = host::CurrentServiceSettings();
//   mediation.SetSdkKey(settings.mediationSdkKey);
//
// The defaults below are the shipped values; the application replaces them from its services
// configuration file (services/services_config.h) before anything starts. The keys are secrets
// of their services: nothing logs or shows them.
#pragma once

#include <string>

namespace host {

struct ServiceSettings {
  // Mediation: the app's key (86 letters, digits, '-' and '_') and one unit per ad kind.
  std::string mediationSdkKey =
      "Lq4RvbN2xTgWk9ZsYeHu3MpDj-6fKaC8oXn0iVr5_BwEyQz7tUh1lSdGc2OaPm4NbLk-Je9FvRx3_Hs6WqTi8Z";
  std::string interstitialAdUnitId = "9e3b7c1d4a6f2058";
  std::string rewardedAdUnitId = "5c8a0f3e7b2d9146";
  std::string rewardedInterstitialAdUnitId = "ENTER_REWARD_INTER_AD_UNIT_ID_HERE";  // no unit
  std::string bannerAdUnitId = "2d7f4b9a1e6c3085";
  std::string mrecAdUnitId;  // no unit

  // Attribution: the developer key (22 letters and digits).
  std::string attributionDevKey = "Rt7bNqLe4sJwVoXh5UyDiP";

  // Social client: what a shared link shows, and the page whose likes are asked for.
  std::string shareLink = "https://play.google.com/store/apps/details?id=com.brisklynx.creasely";
  std::string sharePicture = "https://creasely.brisklynx.com/share/creasely-1200x630.png";
  std::string shareTitle = "Creasely";
  std::string likedPageId = "104729835161224";
  // The game's page in the app store, which the rating popup opens; it names the package.
  std::string storePageAddress = "https://play.google.com/store/apps/details?id=com.brisklynx.creasely";
};

// The settings in use; the defaults above until the application sets others.
const ServiceSettings& CurrentServiceSettings();
void SetCurrentServiceSettings(const ServiceSettings& settings);

}  // namespace host
