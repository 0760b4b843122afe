// Level links: a level travels as an address of the web game whose fragment carries the level
// file, so a player can send a sheet to another in one line of text.
//
//   std::string link = levels::MakeLevelLink(levelText);        // ".../play/#play=eJyrVkpL..."
//   levels::LevelLinkResult opened = levels::ReadLevelLink(link);
//   if (!opened.ok()) eng::LogError(opened.error);               // "link: not base64url at ..."
//   else Play(*opened.level);
//
// The fragment is "#play=" followed by the level file compressed as a zlib stream (RFC 1950: a
// two-byte header, deflate data, the Adler-32 of the text), then base64url without padding
// (RFC 4648 section 5). That is what a browser's CompressionStream("deflate") writes, so the page
// can make and read links with the same bytes the native game does.
//
// A link is outside input. What ReadLevelLink refuses, each with one message starting "link: ":
// no "#play=" fragment; an address of a scheme other than the web's or our own; a link longer than
// kMaxLinkChars; a payload that is not base64url; a stream that is not zlib, is damaged, fails its checksum
// or inflates past kMaxLinkLevelBytes (inflating stops there, so a small link cannot expand into a large
// allocation); and then whatever the level file reader refuses (level_file.h: depth, duplicate keys, numbers,
// ids, geometry, counts), with the field named. Nothing here throws.
//
// Compression and inflation are stb's (stb_image_write's deflate, stb_image's inflate): the
// same coder on every platform, so the same level gives the same link everywhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "level/level_file.h"

namespace levels {

inline constexpr std::string_view kLevelLinkFragment = "#play=";
// The game's own scheme: "creasely:#play=..." is the same link for the desktop's link handler,
// which starts `creasely --open LINK` (packaging/linux/).
inline constexpr std::string_view kLevelLinkScheme = "creasely:";
// Where the web game is played: the address a link made on the device starts with.
inline constexpr std::string_view kPlayPageAddress = "https://creasely.brisklynx.com/play/";
// A whole link, in characters. A sheet of eight parts needs well under 2,000.
inline constexpr size_t kMaxLinkChars = 32768;
// The level file a link may carry, inflated. Far above any sheet a player makes, far below the
// level file limit, which is for files on disk.
inline constexpr size_t kMaxLinkLevelBytes = 1u << 20;

struct LevelLinkResult {
  std::optional<LevelFile> level;
  std::string text;   // the level file the link carried, when it inflated
  std::string error;  // "link: <what is wrong>" when refused
  bool ok() const { return level.has_value(); }
};

// `pageAddress` + "#play=" + the packed level text. The text is packed as it stands: callers
// pass a level file (MakeLevelLink does not check it).
std::string MakeLevelLink(std::string_view levelText, std::string_view pageAddress = kPlayPageAddress);

// Finds "#play=" in `link` and reads what follows it, up to the end or a '&'; white space around
// the link is ignored. What comes before it must be nothing (the fragment alone), a web page's
// address (https:// or http://, or with no scheme as typed) or kLevelLinkScheme: a link of any
// other scheme (file:, javascript:, ...) is refused.
LevelLinkResult ReadLevelLink(std::string_view link);

// The pieces, for tests and the fuzzer.
std::string EncodeBase64Url(std::string_view bytes);
// False (and `out` untouched) on a character outside the alphabet or an impossible length.
bool DecodeBase64Url(std::string_view text, std::string& out, size_t& badAt);
std::string ZlibCompress(std::string_view bytes);
uint32_t Adler32(std::string_view bytes);

}  // namespace levels
