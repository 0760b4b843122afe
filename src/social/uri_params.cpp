/*
 * Cuts query parameters out of a link in one forward scan and converts text to and from
 * percent-encoding. GetParams finds the borders of each name and value while they are still
 * encoded and decodes the pieces afterwards, so an encoded '&' or '=' stays inside its value
 * instead of splitting it. No function keeps state between calls.
 */
#include "social/uri_params.h"

namespace {
// The -1 for a non-digit lets UnescapeDataString tell a broken escape from a real one and copy it
// unchanged.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::map<std::string, std::string> UriParams::GetParams(std::string_view url) {
  std::map<std::string, std::string> params;
  const size_t n = url.size();
  size_t i = 0;
  while (i < n) {
    if (url[i] != '?' && url[i] != '&') {
      ++i;
      continue;
    }
    // The name: the longest run of anything but '&' and '=', then '='.
    size_t j = i + 1;
    while (j < n && url[j] != '&' && url[j] != '=') ++j;
    if (j == i + 1 || j == n || url[j] != '=') {
      // No match starts here, nor at any '?' inside the run (each would stop where this one
      // did): go on from where the run stopped.
      i = (j == i + 1) ? i + 1 : j;
      continue;
    }
    // A value may be empty and ends at '#' too: "?a=&b=2#c" gives a = "" and b = "2".
    size_t k = j + 1;
    while (k < n && url[k] != '&' && url[k] != '=' && url[k] != '#') ++k;
    params.emplace(UnescapeDataString(url.substr(i + 1, j - i - 1)),
                   UnescapeDataString(url.substr(j + 1, k - j - 1)));
    i = k;  // matches do not overlap
  }
  return params;
}

std::string UriParams::UnescapeDataString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "%4" is copied as it is. "%2C" gives 2 *
    // 16 + 12 = 44, a comma.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string UriParams::EscapeDataString(std::string_view text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative, and shifting it directly would
    // index outside kHex. As an unsigned byte it gives "%C3".
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}
