/*
 * Asks the browser for its language list and its motion setting through small JavaScript bridges.
 * The list crosses as one comma-joined string in a fixed buffer, which BrowserLanguages splits
 * again in the same order.
 */
#include "platform/web/web_system_preferences.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace {

// The languages joined by ',' into `out` (at most `bytes`, cut at a whole tag).
EM_JS(void, creasely_browser_languages, (char* out, int bytes), {
  var list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
  var text = "";
  for (var i = 0; i < list.length && i < 16; ++i) {
    // Dropping all but letters, digits and hyphens keeps commas out of a tag, so the split stays
    // unambiguous. Sixteen tags of 35 characters with 15 commas make 575, which fits the caller's
    // 600 bytes with the NUL.
    var tag = String(list[i]).replace(/[^A-Za-z0-9-]/g, "").slice(0, 35);
    if (!tag) continue;
    if (text.length + tag.length + 1 >= bytes) break;
    text += (text ? "," : "") + tag;
  }
  stringToUTF8(text, out, bytes);
});

EM_JS(int, creasely_prefers_reduced_motion, (), {
  return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});

}  // namespace

namespace web {

std::vector<std::string> BrowserLanguages() {
  char text[600] = {};
  creasely_browser_languages(text, static_cast<int>(sizeof text));
  std::vector<std::string> out;
  std::string current;
  for (const char* c = text; *c; ++c) {
    if (*c == ',') {
      if (!current.empty()) out.push_back(current);
      current.clear();
    } else {
      current += *c;
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

bool BrowserPrefersReducedMotion() { return creasely_prefers_reduced_motion() != 0; }

}  // namespace web
