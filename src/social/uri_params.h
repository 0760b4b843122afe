// The query parameters of a link, read as the social wrapper needs them: every match of
// "[?&](([^&=]+)=([^&=#]*))" in the link is one parameter, name and value URI-unescaped.
//
//   UriParams::GetParams("https://fb.me/x?request_ids=1%2C2&ref=notif")
//     // {"request_ids": "1,2", "ref": "notif"}
//
// The scan is linear in the link's length (one pass, no backtracking), so a long hostile link
// costs no more than reading it. A name met again keeps its first value. Unescaping decodes
// each "%XX" of two hexadecimal digits and leaves any other '%' as it stands; '+' stays '+'.
// EscapeDataString percent-encodes every byte outside A-Z a-z 0-9 - . _ ~, for text that goes
// into a query path.
#pragma once

#include <map>
#include <string>
#include <string_view>

class UriParams {
 public:
  UriParams() = delete;
  static std::map<std::string, std::string> GetParams(std::string_view url);
  static std::string UnescapeDataString(std::string_view text);
  static std::string EscapeDataString(std::string_view text);
};
