/*
 * Starts an external program with a web address as its one argument and keeps the child's pid
 * until it is reaped. OpenUrl checks the address first, then reaps and counts the children against
 * the limit, and only then spawns. It does not wait for the child, so true means that the spawn
 * succeeded, not that a page was shown.
 */
#include "platform/desktop/system_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/log.h"

extern char** environ;

namespace desktop {

std::vector<std::string> OpenUrlArgv(std::string_view url, const std::string& opener) {
  if (!host::IsWebAddress(url)) return {};
  return {opener, std::string(url)};
}

SystemUrlOpener::SystemUrlOpener(std::string opener) : opener_(std::move(opener)) {}

// Openers still running when the game closes are left to finish; the system reaps them.
SystemUrlOpener::~SystemUrlOpener() {
  ReapFinished();
}

void SystemUrlOpener::ReapFinished() {
  running_.erase(std::remove_if(running_.begin(), running_.end(),
                                [](pid_t pid) {
                                  int status = 0;
                                  const pid_t done = waitpid(pid, &status, WNOHANG);
                                  // With WNOHANG a child still running gives 0, and only then is
                                  // its pid kept. Dropping a pid on an error stops it from holding
                                  // a slot for good.
                                  return done == pid || done < 0;  // finished, or not ours to wait for
                                }),
                 running_.end());
}

size_t SystemUrlOpener::OpenersRunning() {
  ReapFinished();
  return running_.size();
}

bool SystemUrlOpener::OpenUrl(std::string_view url) {
  std::vector<std::string> args = OpenUrlArgv(url, opener_);
  if (args.empty()) {
    eng::LogWarning("open address: refused " + eng::QuoteForLog(url) + ": not an http or https address");
    return false;
  }
  if (OpenersRunning() >= kMostOpenersRunning) {
    eng::LogWarning("open address: " + std::to_string(running_.size()) +
                    " openers are still running; not opening " + eng::QuoteForLog(url));
    return false;
  }
  std::vector<char*> argv;
  // These pointers borrow the buffers of args, which must stay unchanged until the spawn returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so errno is not consulted.
  const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    eng::LogWarning("open address: cannot start " + eng::QuoteForLog(opener_) + ": " + std::strerror(error));
    return false;
  }
  running_.push_back(pid);
  return true;
}

}  // namespace desktop
