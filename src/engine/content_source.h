// Content that arrives after start: a host that does not have every content file at hand (the
// web page fetches files as they are first wanted) installs a ContentSource, and the readers of
// content files (the texture cache, the audio loader) ask it before they read.
//
//   if (eng::ContentSource* source = eng::CurrentContentSource()) {
//     if (!source->Request(path)) return NotYet();   // asked for; it arrives later, or never
//   }
//   ... read the file as usual ...
//
// Without a source (desktop, headless, tests) every file is taken to be on disk, and a missing
// file is the reader's usual error. A reader that was answered false retries once Generation()
// has changed, which it does each time a requested file arrives or is given up on; a file given
// up on (the network failed and no copy is kept) is answered true from then on, so the reader
// reports it missing in its usual way instead of waiting for ever.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

class ContentSource {
 public:
  virtual ~ContentSource() = default;
  // True when `path` can be read now; otherwise starts fetching it (once) and answers false.
  virtual bool Request(const std::string& path) = 0;
  // Goes up whenever a requested file arrives or is given up on.
  virtual uint64_t Generation() const = 0;
  // True when the host has `path` to give, now or once requested: a reader that only needs to
  // know whether a file exists (to leave out art the build lacks) asks this, not the disk.
  virtual bool Ships(const std::string& path) const = 0;
};

// Null unless the host installed one; never owned here.
ContentSource* CurrentContentSource();
void SetCurrentContentSource(ContentSource* source);

}  // namespace eng
