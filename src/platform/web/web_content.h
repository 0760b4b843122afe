// Content on the web: the page's files arrive when they are first wanted, not in one package.
//
//   web::WebContent content;                    // over the page's loader (web/content_loader.js)
//   eng::SetCurrentContentSource(&content);     // the texture cache and audio loader ask it
//   content.ReadAheadLevel(n + 1);              // during level n's end sequence
//
// The loader (web/content_loader.js, linked in front of the module) fetches into the module's
// file system under /content, mirroring the site's content/ folder:
// - before main: what the first screen needs (the UI font and art, the sound effects, the lists
//   of tracks and themes, the recorded theme's background and the level the player resumes on);
//   the page's splash shows the bytes as they come;
// - Request(path) for any other file under /content/ starts its fetch and answers false until
//   it is in the file system (or was given up on: a failed fetch is logged once, and the reader
//   then meets a missing file);
// - ReadAheadLevel(n) fetches a level's file, faces and picture before the level manager
//   builds it; FetchEverything() fetches every shipped file in the background (the service
//   worker keeps what it sees, so the game plays offline from then on).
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

  void ReadAheadLevel(int levelNumber);
  void FetchEverything();
  // True when every file level `levelNumber` needs is in the file system.
  bool HasLevel(int levelNumber) const;
  // True when no file level `levelNumber` needs is still on its way (each arrived or was given up).
  bool LevelSettled(int levelNumber) const;
};

}  // namespace web
