// Game-wide constants. The attribution service's developer key is a setting of the services
// configuration (host/service_settings.h); APPFLYER_APP_KEY() reads it there.
#pragma once

#include <string>

#include "host/service_settings.h"

class GameConst {
 public:
  GameConst() = delete;
  static constexpr int NUMBER_REQUEST_INTERSTITIAL_FAIL = 10;
  static constexpr int TIME_DELAY_INTERSTITIAL = 10;
  static constexpr const char* GAME_VERSION = "1.0.0";
  static constexpr const char* PACKAGE_NAME = "com.brisklynx.creasely";
  static const std::string& APPFLYER_APP_KEY() { return host::CurrentServiceSettings().attributionDevKey; }
};
