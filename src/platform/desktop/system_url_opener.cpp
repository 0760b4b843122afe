#include "platform/desktop/system_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "engine/log.h"

extern char** environ;

namespace desktop {

std::vector<std::string> OpenUrlArgv(std::string_view url) {
  if (!host::IsWebAddress(url)) return {};
  return {"xdg-open", std::string(url)};
}

bool SystemUrlOpener::OpenUrl(std::string_view url) {
  std::vector<std::string> args = OpenUrlArgv(url);
  if (args.empty()) {
    eng::LogWarning("open address: refused " + eng::QuoteForLog(url) + ": not an http or https address");
    return false;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    eng::LogWarning("open address: cannot start xdg-open: " + std::string(std::strerror(error)));
    return false;
  }
  // The opener returns once the browser has the address; reap it off the frame thread.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace desktop
