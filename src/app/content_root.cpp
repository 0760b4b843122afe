/*
 * Candidates are tried in order, and the result carries both the path and the name of the rule
 * that chose it; when no candidate qualifies, both strings come back empty.
 */
#include "app/content_root.h"

#include <filesystem>
#include <system_error>

namespace app {
namespace {

bool HoldsLevels(const std::filesystem::path& dir) {
  std::error_code error;
  // The error_code overload does not throw, so a folder that is absent or unreadable just counts
  // as one without levels.
  return std::filesystem::is_regular_file(dir / "levels" / "lv1.json", error);
}

}  // namespace

ContentRoot FindContentRoot(const ContentRootInputs& inputs) {
  if (!inputs.option.empty()) return {inputs.option, "--content-dir"};
  // The null test has to come before the dereference; a variable set to an empty string counts as
  // not set.
  if (inputs.variable && *inputs.variable) return {inputs.variable, kContentDirVariable};
  if (!inputs.executable.empty()) {
    // <prefix>/bin/creasely -> <prefix>/share/creasely
    const std::filesystem::path installed =
        std::filesystem::path(inputs.executable).parent_path().parent_path() / "share" / "creasely";
    if (HoldsLevels(installed)) return {installed.lexically_normal().string(), "installed"};
  }
  if (!inputs.builtIn.empty() && HoldsLevels(inputs.builtIn)) return {inputs.builtIn, "source tree"};
  return {};
}

std::string ExecutablePath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.string();
}

}  // namespace app
