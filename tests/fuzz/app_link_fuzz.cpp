// The parameters of an app link, read from any bytes. The scan must not fault, must cost time
// linear in the link, and must find exactly what the pattern "[?&](([^&=]+)=([^&=#]*))" finds
// when a regular-expression engine searches for it again and again (a brute-force search by
// the pattern's rules, checked on links short enough for it to be cheap), the first value of a
// repeated name winning.
#include <map>
#include <string>

#include "fuzz_check.h"
#include "social/uri_params.h"

namespace {

bool NameChar(char c) {
  return c != '&' && c != '=';
}
bool ValueChar(char c) {
  return c != '&' && c != '=' && c != '#';
}

// Leftmost match at or after `from`, trying every start and, greedily, every name length.
bool Search(const std::string& url, size_t from, size_t& start, size_t& equals, size_t& end) {
  for (size_t s = from; s < url.size(); ++s) {
    if (url[s] != '?' && url[s] != '&') continue;
    size_t longest = 0;
    while (s + 1 + longest < url.size() && NameChar(url[s + 1 + longest])) ++longest;
    for (size_t len = longest; len >= 1; --len) {
      const size_t e = s + 1 + len;
      if (e >= url.size() || url[e] != '=') continue;
      size_t v = e + 1;
      while (v < url.size() && ValueChar(url[v])) ++v;
      start = s;
      equals = e;
      end = v;
      return true;
    }
  }
  return false;
}

std::map<std::string, std::string> Reference(const std::string& url) {
  std::map<std::string, std::string> params;
  size_t from = 0, start = 0, equals = 0, end = 0;
  while (Search(url, from, start, equals, end)) {
    params.emplace(UriParams::UnescapeDataString(url.substr(start + 1, equals - start - 1)),
                   UriParams::UnescapeDataString(url.substr(equals + 1, end - equals - 1)));
    from = end;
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
    FUZZ_CHECK((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '.' || c == '_' || c == '~' || c == '%');
  }
  FUZZ_CHECK(UriParams::UnescapeDataString(escaped) == url);
  return 0;
}
