#include "level/level_link.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "engine/log.h"

// stb_image_write's deflate, compiled with the rest of stb in third_party/stb_impl.c; its header
// declares it only inside the implementation.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace levels {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// stb's effort setting: the size of its match search; 8 is what it uses for PNG files.
constexpr int kDeflateQuality = 8;

int Base64UrlValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

LevelLinkResult Refuse(std::string what) {
  LevelLinkResult result;
  result.error = "link: " + std::move(what);
  return result;
}

std::string KiB(size_t bytes) {
  return std::to_string(bytes / 1024) + " KiB";
}

// What stands before the fragment: nothing (the fragment alone), an address of a web page
// (with its scheme or without), or our own scheme, which the desktop's handler gives the game.
// "" when it is one of those, else why not.
std::string AddressProblem(std::string_view address) {
  size_t end = 0;
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto schemeChar = [&](char c) {
    return letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  };
  if (address.empty() || !letter(address[0])) return {};
  while (end < address.size() && schemeChar(address[end])) ++end;
  if (end == address.size() || address[end] != ':') return {};  // no scheme: a page address as typed
  std::string scheme(address.substr(0, end + 1));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme == kLevelLinkScheme) return {};
  if ((scheme == "https:" || scheme == "http:") && address.substr(end + 1, 2) == "//") return {};
  return "not a level link: its address starts " + eng::QuoteForLog(address.substr(0, end + 1)) +
         ", not https:// or " + std::string(kLevelLinkScheme);
}

}  // namespace

std::string EncodeBase64Url(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    if (rest == 2) out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

bool DecodeBase64Url(std::string_view text, std::string& out, size_t& badAt) {
  // Four characters carry three bytes; a last group of one character carries none.
  if (text.size() % 4 == 1) {
    badAt = text.size() - 1;
    return false;
  }
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int v = Base64UrlValue(text[i]);
    if (v < 0) {
      badAt = i;
      return false;
    }
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  out = std::move(bytes);
  return true;
}

uint32_t Adler32(std::string_view bytes) {
  constexpr uint32_t kMod = 65521;
  uint32_t a = 1, b = 0;
  // 5552 bytes is the most that can be summed before b could pass 2^32.
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t end = std::min(bytes.size(), i + 5552);
    for (; i < end; ++i) {
      a += static_cast<unsigned char>(bytes[i]);
      b += a;
    }
    a %= kMod;
    b %= kMod;
  }
  return (b << 16) | a;
}

std::string ZlibCompress(std::string_view bytes) {
  int length = 0;
  std::string copy(bytes);  // stb takes a mutable pointer; it does not write through it
  unsigned char* packed = stbi_zlib_compress(reinterpret_cast<unsigned char*>(copy.data()),
                                             static_cast<int>(copy.size()), &length, kDeflateQuality);
  if (!packed) return {};
  std::string out(reinterpret_cast<const char*>(packed), static_cast<size_t>(length));
  std::free(packed);
  return out;
}

std::string MakeLevelLink(std::string_view levelText, std::string_view pageAddress) {
  return std::string(pageAddress) + std::string(kLevelLinkFragment) +
         EncodeBase64Url(ZlibCompress(levelText));
}

LevelLinkResult ReadLevelLink(std::string_view link) {
  // A link pasted from a message often comes with the line's end or spaces around it.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!link.empty() && blank(link.front())) link.remove_prefix(1);
  while (!link.empty() && blank(link.back())) link.remove_suffix(1);
  if (link.size() > kMaxLinkChars) {
    return Refuse("longer than " + std::to_string(kMaxLinkChars) + " characters (" +
                  std::to_string(link.size()) + ")");
  }
  const size_t at = link.find(kLevelLinkFragment);
  if (at == std::string_view::npos)
    return Refuse("not a level link: no " + eng::QuoteForLog(kLevelLinkFragment));
  if (std::string problem = AddressProblem(link.substr(0, at)); !problem.empty()) return Refuse(problem);
  std::string_view payload = link.substr(at + kLevelLinkFragment.size());
  payload = payload.substr(0, payload.find('&'));
  if (payload.empty()) return Refuse("the level link carries no level");

  std::string packed;
  size_t badAt = 0;
  if (!DecodeBase64Url(payload, packed, badAt)) {
    return Refuse("not base64url at character " + std::to_string(badAt) + " of the level (" +
                  eng::QuoteForLog(payload.substr(badAt, 1)) + ")");
  }
  // Header (2 bytes), at least one deflate byte, the Adler-32 (4 bytes).
  if (packed.size() < 7)
    return Refuse("the level is cut short (" + std::to_string(packed.size()) + " bytes)");

  const size_t capacity =
      kMaxLinkLevelBytes + 1;  // one more, so a stream at the limit is told from one past it
  std::unique_ptr<char[]> buffer(new char[capacity]);
  const int inflated = stbi_zlib_decode_buffer(buffer.get(), static_cast<int>(capacity), packed.data(),
                                               static_cast<int>(packed.size()));
  if (inflated < 0) {
    // stb names the failure in a per-thread string; running out of room is the one told apart.
    const char* reason = stbi_failure_reason();
    if (reason && std::string_view(reason) == "output buffer limit") {
      return Refuse("the level inflates past " + KiB(kMaxLinkLevelBytes));
    }
    return Refuse("the level is not a zlib stream or is damaged");
  }
  if (static_cast<size_t>(inflated) > kMaxLinkLevelBytes)
    return Refuse("the level inflates past " + KiB(kMaxLinkLevelBytes));
  std::string text(buffer.get(), static_cast<size_t>(inflated));

  // stb does not read the stream's checksum: the last four bytes, big-endian.
  const auto byteAt = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(packed[i])); };
  const size_t n = packed.size();
  const uint32_t stored = byteAt(n - 4) << 24 | byteAt(n - 3) << 16 | byteAt(n - 2) << 8 | byteAt(n - 1);
  if (stored != Adler32(text)) return Refuse("the level is damaged (its checksum does not match)");

  LevelLoadResult parsed = ParseLevelFile(text, "link");
  LevelLinkResult result;
  result.text = std::move(text);
  if (!parsed.ok()) {
    // A parse names its source first, quoted ("'link': "); a link's reasons start "link: ".
    const std::string source = eng::QuoteForLog("link") + ": ";
    result.error = parsed.error.rfind(source, 0) == 0 ? "link: " + parsed.error.substr(source.size())
                                                      : std::move(parsed.error);
    return result;
  }
  result.level = std::move(parsed.level);
  return result;
}

}  // namespace levels
