// Opening web addresses on the desktop with the system's opener, xdg-open. The address goes to
// the opener as one argument of a directly started process, never through a shell, and only
// http and https addresses are accepted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/open_url.h"

namespace desktop {

// The opener's argument list for `url`: {"xdg-open", url}; empty when the address is refused.
std::vector<std::string> OpenUrlArgv(std::string_view url);

class SystemUrlOpener : public host::UrlOpener {
 public:
  bool OpenUrl(std::string_view url) override;
};

}  // namespace desktop
