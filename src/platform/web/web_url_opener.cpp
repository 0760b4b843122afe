/*
 * Checks an address, then hands it to a JavaScript shim around window.open.
 */
#include "platform/web/web_url_opener.h"

#include <string>

#include <emscripten/emscripten.h>

#include "engine/log.h"

namespace {

EM_JS(void, creasely_open_tab, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

}  // namespace

namespace web {

bool WebUrlOpener::OpenUrl(std::string_view url) {
  if (!host::IsWebAddress(url)) {
    eng::LogError("open address: refused " + eng::QuoteForLog(url) + ", which is not an http or https address");
    return false;
  }
  // UTF8ToString reads up to a null, which a string_view may lack, so a temporary std::string
  // supplies one.
  creasely_open_tab(std::string(url).c_str());
  return true;
}

}  // namespace web
