// An address opener for hosts without a browser (headless runs, tests): it records the web
// addresses it would have opened and refuses the rest, like a real opener.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/open_url.h"

namespace services {

class RecordingUrlOpener : public host::UrlOpener {
 public:
  bool OpenUrl(std::string_view url) override;
  const std::vector<std::string>& opened() const { return opened_; }
  void Clear() { opened_.clear(); }

 private:
  std::vector<std::string> opened_;
};

}  // namespace services
