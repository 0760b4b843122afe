#include "host/open_url.h"
#include "services/recording_url_opener.h"

namespace host {
namespace {
UrlOpener* g_opener = nullptr;
}

UrlOpener& CurrentUrlOpener() {
  static services::RecordingUrlOpener fallback;
  return g_opener ? *g_opener : fallback;
}

void SetCurrentUrlOpener(UrlOpener* opener) {
  g_opener = opener;
}

}  // namespace host
