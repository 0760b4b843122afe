// Opening web addresses on the desktop with the system's opener, xdg-open. The address goes to
// the opener as one argument of a directly started process, never through a shell, and only
// http and https addresses are accepted.
//
// No thread is started: each opener is a child process reaped without waiting, by the next call
// and by the destructor, so opening many addresses leaves neither threads nor zombies behind.
// At most kMostOpenersRunning openers run at once (an opener that never returns, or a player
// pressing a link again and again, cannot pile up processes); a call beyond that is refused
// with a warning until one of them has finished.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/open_url.h"

namespace desktop {

// The opener's argument list for `url`: {opener, url}; empty when the address is refused.
std::vector<std::string> OpenUrlArgv(std::string_view url, const std::string& opener = "xdg-open");

class SystemUrlOpener : public host::UrlOpener {
 public:
  static constexpr size_t kMostOpenersRunning = 4;

  // `opener` is the program started with the address (looked up on PATH).
  explicit SystemUrlOpener(std::string opener = "xdg-open");
  ~SystemUrlOpener() override;
  SystemUrlOpener(const SystemUrlOpener&) = delete;
  SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

  bool OpenUrl(std::string_view url) override;
  // Openers started and not yet reaped (after reaping those that have finished).
  size_t OpenersRunning();

 private:
  void ReapFinished();

  std::string opener_;
  std::vector<pid_t> running_;
};

}  // namespace desktop
