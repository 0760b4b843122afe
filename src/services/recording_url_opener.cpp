/*
 * Keeps the addresses that host::IsWebAddress accepts, in call order and with repeats; others are
 * logged and answered with false.
 */
#include "services/recording_url_opener.h"

#include "engine/log.h"

namespace services {

bool RecordingUrlOpener::OpenUrl(std::string_view url) {
  if (!host::IsWebAddress(url)) {
    eng::LogWarning("open address: refused " + eng::QuoteForLog(url) + ": not an http or https address");
    return false;
  }
  opened_.emplace_back(url);
  eng::LogInfo("open address: " + eng::QuoteForLog(url));
  return true;
}

}  // namespace services
