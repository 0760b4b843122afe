// Internet reachability on the web: the browser's navigator.onLine, kept current by the window's
// "online" and "offline" events, so a frame's question is a read of one cached answer. Like the
// browser's own flag it tells "no network at all" apart from "some network"; it cannot see a
// captive portal.
#pragma once

#include "host/reachability.h"

namespace web {

class WebReachability final : public host::Reachability {
 public:
  WebReachability();  // reads navigator.onLine and starts listening
  bool IsInternetReachable() const override;
};

}  // namespace web
