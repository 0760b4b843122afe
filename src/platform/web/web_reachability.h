// Internet reachability on the web: the browser's navigator.onLine, kept current by the window's
// "online" and "offline" events, so a frame's question is a read of one cached answer; each event
// that changes the answer is told to the change listener. Like the browser's own flag it tells
// "no network at all" apart from "some network"; it cannot see a captive portal.
#pragma once

#include "host/reachability.h"

namespace web {

class WebReachability final : public host::Reachability {
 public:
  WebReachability();  // reads navigator.onLine and starts listening
  ~WebReachability() override;
  WebReachability(const WebReachability&) = delete;
  WebReachability& operator=(const WebReachability&) = delete;
  bool IsInternetReachable() const override;
  // The page's "online"/"offline" listener: the answer changed.
  void Changed() const;
};

}  // namespace web
