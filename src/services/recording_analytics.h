// An analytics service (host/analytics.h) that keeps everything on the device: each call that
// reaches it goes to the log and, when given a file, as one JSON line there.
//
//   services::RecordingAnalytics analytics(host::DependencyStatus::Available, file);
//   analytics.CheckAndFixDependenciesAsync(done);   // `done` runs on the worker thread
//   analytics.Flush();                              // tests: wait for the worker
//
// The check reports the status it was made with (a configuration can ask for a failure).
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "host/analytics.h"
#include "services/json_lines_file.h"
#include "services/worker_thread.h"

namespace services {

class RecordingAnalytics : public host::Analytics {
 public:
  explicit RecordingAnalytics(host::DependencyStatus status = host::DependencyStatus::Available,
                              std::shared_ptr<JsonLinesFile> file = nullptr);

  void CheckAndFixDependenciesAsync(std::function<void(host::DependencyStatus)> done) override;
  std::shared_ptr<const host::AnalyticsApp> DefaultApp() override;
  void SetSessionTimeoutDuration(std::chrono::seconds timeout) override;

  void Flush() { worker_.Flush(); }
  // Whether the last check's completion ran on the worker (never on the caller's thread).
  bool completedOnWorker() const { return completedOnWorker_; }
  std::chrono::seconds sessionTimeout() const;

 private:
  void Record(nlohmann::json record);

  host::DependencyStatus status_;
  std::shared_ptr<JsonLinesFile> file_;
  std::shared_ptr<const host::AnalyticsApp> app_;
  mutable std::mutex lock_;
  std::chrono::seconds sessionTimeout_{0};
  std::atomic<bool> completedOnWorker_{false};
  WorkerThread worker_{"analytics"};  // last: joined before the rest goes
};

}  // namespace services
