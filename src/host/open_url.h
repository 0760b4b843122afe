// Opening a web address in the host's browser or store application. Only http and https
// addresses are opened; anything else is refused and logged. Nothing reports whether the page
// actually appeared.
#pragma once

#include <string_view>

namespace host {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when the address was handed to the host's opener.
  virtual bool OpenUrl(std::string_view url) = 0;
};

// An absolute http:// or https:// address (scheme in any letter case) with a host part and no
// spaces or control characters.
bool IsWebAddress(std::string_view url);

// The service the game uses; the application installs the platform's one at start. When none is
// installed, one that records the addresses instead of opening them is used.
UrlOpener& CurrentUrlOpener();
void SetCurrentUrlOpener(UrlOpener* opener);

}  // namespace host
