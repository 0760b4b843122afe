#include "platform/web/web_content.h"

#include <string_view>

#include <emscripten/emscripten.h>

namespace {

// 1 when `path` (a module file-system path) can be read now or never will be; otherwise its
// fetch is started and 0. Paths outside /content/ are not the loader's.
EM_JS(int, creasely_content_request, (const char* path), {
  var content = Module.creaselyContent;
  if (!content) return 1;
  return content.request(UTF8ToString(path)) ? 1 : 0;
});

// 1 when the site has the file (a module path) to give, fetched or not.
EM_JS(int, creasely_content_ships, (const char* path), {
  var content = Module.creaselyContent;
  return content && content.ships(UTF8ToString(path)) ? 1 : 0;
});

EM_JS(double, creasely_content_generation, (), {
  return Module.creaselyContent ? Module.creaselyContent.generation : 0;
});

}  // namespace

namespace web {

bool WebContent::Request(const std::string& path) { return creasely_content_request(path.c_str()) != 0; }

uint64_t WebContent::Generation() const { return static_cast<uint64_t>(creasely_content_generation()); }

bool WebContent::Ships(const std::string& path) const { return creasely_content_ships(path.c_str()) != 0; }

}  // namespace web
