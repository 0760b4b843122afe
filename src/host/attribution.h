// The install-attribution service: started once with the developer key, it gives the device an
// identifier and receives named events with text values.
//
//   host::Attribution& attribution = host::CurrentAttribution();
//   attribution.SetDebug(false);
//   attribution.Init(devKey, "");                 // developer key, app identifier
//   attribution.Start();
//   attribution.SendEvent("event_video_reward_clicked", {{"clicked_video", placement}});
//
// The developer key is a secret of the service: an implementation never logs or shows it.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace host {

using EventValues = std::map<std::string, std::string>;

class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void SetDebug(bool debug) = 0;
  virtual void Init(std::string_view devKey, std::string_view appId) = 0;
  virtual void Start() = 0;
  // The identifier the service gives this device; stable for the install.
  virtual std::string DeviceId() const = 0;
  virtual void SendEvent(std::string_view name, const EventValues& values) = 0;
};

// The service the game uses; the application installs the configured one at start. When none
// is installed, a recording one that writes to the log only is used.
Attribution& CurrentAttribution();
void SetCurrentAttribution(Attribution* attribution);

}  // namespace host
