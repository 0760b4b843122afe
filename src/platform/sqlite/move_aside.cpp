#include "platform/sqlite/move_aside.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log.h"

namespace eng {

int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  // link() never replaces: EEXIST when the name is taken.
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  if (unlink(from.c_str()) != 0) {
    const int error = errno;
    unlink(to.c_str());
    return error;
  }
  return 0;
}

std::string MoveAside(const std::string& path, const std::string& suffix, std::string* error) {
  constexpr int kMostTries = 1000;
  const std::string base = path + suffix;
  std::string aside;
  int result = EEXIST;
  for (int n = 1; n <= kMostTries && result == EEXIST; ++n) {
    aside = n == 1 ? base : base + "-" + std::to_string(n);
    // A name whose companions are taken would leave them stranded: skip it too.
    if (access((aside + "-wal").c_str(), F_OK) == 0 || access((aside + "-journal").c_str(), F_OK) == 0)
      continue;
    result = RenameNoReplace(path, aside);
  }
  if (result != 0) {
    *error = result == EEXIST ? std::string("every aside name is taken") : std::strerror(result);
    return {};
  }
  // A journal left next to the fresh file would be replayed into it, so it goes with the file
  // it belongs to, or goes away.
  for (const char* companionSuffix : {"-wal", "-journal", "-shm"}) {
    const std::string companion = path + companionSuffix;
    if (access(companion.c_str(), F_OK) != 0) continue;
    const int moved = RenameNoReplace(companion, aside + companionSuffix);
    if (moved != 0) {
      LogError("preferences: could not move " + QuoteForLog(companion, 400) + " aside (" +
               std::strerror(moved) + "); removed it");
      unlink(companion.c_str());
    }
  }
  return aside;
}

}  // namespace eng
