// Records and scene components of the ad layer that carry data or a place in a scene but no
// behaviour: the identifiers of one ad network's app and units, a blacklisted address with its
// impressions, and two network controllers a scene may hold that do nothing.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/component.h"

namespace Quillon::Sdk::Services::Ads {

class AdMobUnit {
 public:
  std::string appId;
  std::string bannerAdUnit;
  std::string interstitialAdUnit;
  std::string rewardedAdUnit;
};

struct BlacklistData {
  BlacklistData(std::string url_, int32_t impressions_) : url(std::move(url_)), impressions(impressions_) {}
  std::string url;
  int32_t impressions;
};

}  // namespace Quillon::Sdk::Services::Ads

namespace Kelvo::Sdk::Services::Ads {
class AdMobController : public eng::ComponentOf<AdMobController> {};
}  // namespace Kelvo::Sdk::Services::Ads

class MoPubController : public eng::ComponentOf<MoPubController> {};
