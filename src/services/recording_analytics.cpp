/*
 * Notes calls to the analytics service in the log and, if a file was given, as JSON records.
 * Record is the shared way out for the calling thread and the worker. The dependency check logs
 * its request at once, then reports the fixed status_ from the worker. lock_ covers the session
 * timeout alone.
 */
#include "services/recording_analytics.h"

#include <utility>

#include "engine/log.h"

namespace host {
// The services config parser compares its dependencyStatus text with these strings, so changing
// one changes what a config file must say. The "?" covers a value outside the enumeration.
const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "?";
}
}  // namespace host

namespace services {

RecordingAnalytics::RecordingAnalytics(host::DependencyStatus status, std::shared_ptr<JsonLinesFile> file)
    : status_(status),
      file_(std::move(file)),
      app_(std::make_shared<host::AnalyticsApp>(host::AnalyticsApp{"[DEFAULT]"})) {}

void RecordingAnalytics::Record(nlohmann::json record) {
  record["service"] = "analytics";
  // The replace handler matters because dump throws on invalid UTF-8 by default. The log line
  // comes first, since the record is moved into the file afterwards.
  eng::LogInfo("analytics: " + record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (file_) file_->Append(std::move(record));
}

void RecordingAnalytics::CheckAndFixDependenciesAsync(std::function<void(host::DependencyStatus)> done) {
  Record({{"call", "check_dependencies"}});
  worker_.Post([this, done = std::move(done)] {
    // Stored before done is called, so the callback can already read it. It is atomic because the
    // worker writes it while other threads may read.
    completedOnWorker_ = worker_.IsCurrent();
    Record({{"call", "dependencies_checked"}, {"status", host::DependencyStatusName(status_)}});
    if (done) done(status_);
  });
}

std::shared_ptr<const host::AnalyticsApp> RecordingAnalytics::DefaultApp() {
  Record({{"call", "default_app"}});
  return app_;
}

void RecordingAnalytics::SetSessionTimeoutDuration(std::chrono::seconds timeout) {
  {
    // The lock ends before Record, so writing the log and file does not hold up a reader of
    // sessionTimeout().
    std::lock_guard<std::mutex> hold(lock_);
    sessionTimeout_ = timeout;
  }
  Record({{"call", "set_session_timeout"}, {"seconds", timeout.count()}});
}

std::chrono::seconds RecordingAnalytics::sessionTimeout() const {
  std::lock_guard<std::mutex> hold(lock_);
  return sessionTimeout_;
}

}  // namespace services
