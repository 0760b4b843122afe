// Content on the web: the page's files arrive when they are first wanted, not in one package.
//
//   web::WebContent content;                    // over the page's loader (web/content_loader.js)
//   eng::SetCurrentContentSource(&content);     // the texture cache and audio loader ask it
//
// The loader (web/content_loader.js, linked in front of the module) fetches into the module's
// file system under /content, mirroring the site's content/ folder:
// - before main: what the first screen needs (the UI font and art, the sound effects, the lists
//   of tracks and themes, the recorded theme's background and the level the player resumes on);
//   the page's splash shows the bytes as they come;
// - Request(path) for any other file under /content/ starts its fetch and answers false until
//   it is in the file system (or was given up on: a failed fetch is logged once, and the reader
//   then meets a missing file);
// - a level file asked for brings its faces and picture with it (the loader's table names them),
//   so the level library's readiness check (level/level_library.h) costs one round trip; the
//   first level asked for after the one the page opened on starts the service worker's
//   background caching of every shipped file, for offline play.
// Arrivals bump Generation(), and the page's loop is woken so a frame can use them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/content_source.h"

namespace web {

inline constexpr const char* kContentRoot = "/content";

class WebContent final : public eng::ContentSource {
 public:
  bool Request(const std::string& path) override;
  uint64_t Generation() const override;
  bool Ships(const std::string& path) const override;
};

}  // namespace web
