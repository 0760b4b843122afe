/*
 * Stands in for an attribution service by keeping its state in plain fields and passing each
 * setting, start and event to Record, which writes it to the log and the optional file. Events are
 * also kept in memory in the order sent. Nothing checks the call order: an event sent before Init
 * or Start is recorded like the others.
 */
#include "services/recording_attribution.h"

#include <cstdio>
#include <random>
#include <utility>

#include "engine/log.h"

namespace services {

namespace {
std::string MakeDeviceId() {
  std::random_device source;
  char text[40];
  // Six characters of prefix and two groups of eight hex digits make 22, which fits the buffer
  // with its terminator.
  std::snprintf(text, sizeof text, "local-%08x%08x", source(), source());
  return text;
}
}  // namespace

RecordingAttribution::RecordingAttribution(std::string deviceId, std::shared_ptr<JsonLinesFile> file)
    : deviceId_(deviceId.empty() ? MakeDeviceId() : std::move(deviceId)), file_(std::move(file)) {}

void RecordingAttribution::Record(nlohmann::json record) {
  record["service"] = "attribution";
  eng::LogInfo("attribution: " + record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (file_) file_->Append(std::move(record));
}

void RecordingAttribution::SetDebug(bool debug) {
  debug_ = debug;
  Record({{"call", "set_debug"}, {"debug", debug}});
}

void RecordingAttribution::Init(std::string_view devKey, std::string_view appId) {
  // Just the presence of the key is kept. An empty one brings a warning, yet initialisation goes
  // on and the record shows dev_key_set as false.
  hasDevKey_ = !devKey.empty();
  appId_ = appId;
  if (!hasDevKey_) eng::LogWarning("attribution: initialised without a developer key");
  Record({{"call", "init"}, {"app_id", appId_}, {"dev_key_set", hasDevKey_}});
}

void RecordingAttribution::Start() {
  started_ = true;
  Record({{"call", "start"}});
}

void RecordingAttribution::SendEvent(std::string_view name, const host::EventValues& values) {
  events_.push_back(Event{std::string(name), values});
  Record({{"call", "event"}, {"name", std::string(name)}, {"values", values}});
}

}  // namespace services
