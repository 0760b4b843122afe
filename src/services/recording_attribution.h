// An attribution service (host/attribution.h) that keeps everything on the device: each call
// that reaches it is written to the log and, when given a file, as one JSON line there. The
// developer key is checked for presence and never written anywhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/attribution.h"
#include "services/json_lines_file.h"

namespace services {

class RecordingAttribution : public host::Attribution {
 public:
  // `deviceId` empty: one is made for this run.
  explicit RecordingAttribution(std::string deviceId = "", std::shared_ptr<JsonLinesFile> file = nullptr);

  void SetDebug(bool debug) override;
  void Init(std::string_view devKey, std::string_view appId) override;
  void Start() override;
  std::string DeviceId() const override { return deviceId_; }
  void SendEvent(std::string_view name, const host::EventValues& values) override;

  struct Event {
    std::string name;
    host::EventValues values;
  };
  const std::vector<Event>& events() const { return events_; }
  bool started() const { return started_; }
  bool debug() const { return debug_; }
  bool hasDevKey() const { return hasDevKey_; }
  const std::string& appId() const { return appId_; }

 private:
  void Record(nlohmann::json record);

  std::string deviceId_;
  std::shared_ptr<JsonLinesFile> file_;
  std::vector<Event> events_;
  std::string appId_;
  bool debug_ = false;
  bool hasDevKey_ = false;
  bool started_ = false;
};

}  // namespace services
