// The parameters of an app link, read from any bytes. The scan must not fault, must cost time
// linear in the link, and must find exactly what the pattern "[?&](([^&=]+)=([^&=#]*))" finds
// with a regular-expression engine (checked on links short enough for the reference to be
// cheap), the first value of a repeated name winning.
#include <map>
#include <regex>
#include <string>

#include "fuzz_check.h"
#include "social/uri_params.h"

namespace {

std::map<std::string, std::string> Reference(const std::string& url) {
  static const std::regex pattern("[\\?&](([^&=]+)=([^&=#]*))");
  std::map<std::string, std::string> params;
  for (auto it = std::sregex_iterator(url.begin(), url.end(), pattern); it != std::sregex_iterator(); ++it) {
    params.emplace(UriParams::UnescapeDataString((*it)[2].str()), UriParams::UnescapeDataString((*it)[3].str()));
  }
  return params;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string url(reinterpret_cast<const char*>(data), size);
  const std::map<std::string, std::string> params = UriParams::GetParams(url);
  for (const auto& [name, value] : params) {
    FUZZ_CHECK(!name.empty());
    FUZZ_CHECK(name.size() <= size && value.size() <= size);
  }
  if (size <= 256) FUZZ_CHECK(params == Reference(url));
  // Escaping keeps only unreserved characters and '%', and unescaping gives the text back.
  const std::string escaped = UriParams::EscapeDataString(url);
  for (char c : escaped) {
    FUZZ_CHECK((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_' || c == '~' || c == '%');
  }
  FUZZ_CHECK(UriParams::UnescapeDataString(escaped) == url);
  return 0;
}
