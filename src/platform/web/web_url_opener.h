// Opening a web address on the web: a new browser tab, opened with "noopener,noreferrer" so the
// new page gets no handle on the game's page (window.opener is null) and no Referer header.
// Only http and https addresses are opened (host::IsWebAddress); others are refused and logged.
// The browser may still block the tab; with noopener it does not say so, so the answer means
// "handed to the browser".
#pragma once

#include <string_view>

#include "host/open_url.h"

namespace web {

class WebUrlOpener final : public host::UrlOpener {
 public:
  bool OpenUrl(std::string_view url) override;
};

}  // namespace web
