// Reading a file that comes from outside the program (a picture, a sound, a font, a level) whole
// into memory, without letting the file decide how long that takes or how much it costs.
//
//   std::vector<unsigned char> bytes;
//   std::string why = eng::ReadWholeFile(path, 8u << 20, bytes);    // "" when read
//   std::string file;
//   why = eng::ResolveInside(contentRoot, "pictures/cat.png", file);  // "" when inside the root
//
// ReadWholeFile reads only a regular file of at most `maxBytes`. A FIFO, a device, a socket or a
// folder is refused at once: the file is opened without blocking and judged by the descriptor
// it opened (not by a look at the name beforehand, which a swap could outrun), so a FIFO named
// as a texture cannot stop the game before its first frame. ResolveInside follows every
// symbolic link of root/relative and of root itself; the result must lie inside the root, so
// a link in the content folder may point elsewhere in it but never out of it. A relative path
// that is absolute or climbs with ".." is refused before the file system is asked.
// The reasons returned are short phrases for a log line ("not a regular file"); callers add the
// name, quoted with QuoteForLog.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

std::string ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>& out);

std::string ResolveInside(const std::string& root, std::string_view relative, std::string& resolved);

}  // namespace eng
