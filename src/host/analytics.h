// The analytics service as the services start-up reaches it: an asynchronous check (and fix)
// of the service's dependencies, its default app object, and the session time-out.
//
//   analytics.CheckAndFixDependenciesAsync([](host::DependencyStatus status) {
//     // runs on the service's worker thread
//   });
//   analytics.SetSessionTimeoutDuration(std::chrono::minutes(30));
//
// Events and user properties do not pass through here: the game's analytics facade keeps them
// in the process (analytics/analytic_manager.h).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace host {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// The service's default app: what a successful check makes available.
struct AnalyticsApp {
  std::string name;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Completes once, on a worker thread of the service (never on the caller's thread).
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual std::shared_ptr<const AnalyticsApp> DefaultApp() = 0;
  virtual void SetSessionTimeoutDuration(std::chrono::seconds timeout) = 0;
};

Analytics& CurrentAnalytics();
void SetCurrentAnalytics(Analytics* analytics);

}  // namespace host
