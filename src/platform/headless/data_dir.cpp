/*
 * Picks the folder for saved state by trying the environment first and the user database second,
 * passing both through the same rule; an empty string means that no candidate was absolute.
 */
#include "platform/headless/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace eng {
namespace {
constexpr const char* APP_FOLDER = "creasely";

bool IsAbsolute(const char* path) {
  return path && path[0] == '/';
}

std::string AccountHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit, hence the fallback size.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // An unknown user is not an error to getpwuid_r: it returns 0 and leaves the result null.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  return IsAbsolute(found->pw_dir) ? found->pw_dir : std::string();
}
}  // namespace

std::string DataDirFrom(const char* xdgDataHome, const char* home) {
  namespace fs = std::filesystem;
  if (IsAbsolute(xdgDataHome)) return (fs::path(xdgDataHome) / APP_FOLDER).string();
  if (IsAbsolute(home)) return (fs::path(home) / ".local" / "share" / APP_FOLDER).string();
  return {};
}

std::string DefaultDataDir() {
  std::string dir = DataDirFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!dir.empty()) return dir;
  const std::string home = AccountHome();
  // The environment's XDG value was already rejected, so null goes in its place.
  return DataDirFrom(nullptr, home.empty() ? nullptr : home.c_str());
}

std::string PreferencesFilePath(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / PREFERENCES_FILE_NAME).string();
}

}  // namespace eng
