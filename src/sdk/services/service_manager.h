// A registry of the in-house layer's services by kind. Declared for services that register
// themselves; nothing in this game implements it.
#pragma once

#include <cstdint>

namespace Quillon::Sdk::Services::Interfaces {

enum class ServiceType : int32_t {
  SDK_MANAGER = 0,
  ADVERTISEMENT = 1,
  BUBBLE_ADVERTISEMENT = 2,
  MORE_GAME = 3,
  AUTHENTICATION = 4,
  LEADERBOARD = 5,
  PAYMENT = 6,
  REMOTE_DATA = 7,
  PLAYER_DATA = 8,
  TRACKING = 9,
  LOCATION = 10,
};

class IServiceManager {
 public:
  virtual ~IServiceManager() = default;
  // `service` is any object of the layer; the registry does not own it.
  virtual void RegisterService(ServiceType serviceType, void* service) = 0;
  virtual void UnregisterService(ServiceType serviceType, void* service) = 0;
};

}  // namespace Quillon::Sdk::Services::Interfaces
