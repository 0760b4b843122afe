/*
 * Judges an address by its text alone: the scheme, then the first host character, then each byte.
 */
#include <cctype>
#include <string_view>

#include "host/open_url.h"

namespace host {

bool IsWebAddress(std::string_view url) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
  };
  size_t rest = 0;
  if (startsWithNoCase("https://")) {
    rest = 8;
  } else if (startsWithNoCase("http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (rest >= url.size() || url[rest] == '/') return false;  // no host part
  for (char c : url) {
    // Unsigned, so bytes from 0x80 up pass instead of comparing as negative.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

}  // namespace host
