// Where the game's shipped content (levels, pictures, interface art, music, credits) is found.
// In order: the --content-dir option, the CREASELY_CONTENT_DIR environment variable, the
// share/creasely folder beside the executable's bin/ folder (an installed copy, wherever its
// prefix was copied or moved), and last the content/ folder of the source tree the build came
// from (a build run in place).
//
//   const app::ContentRoot root = app::FindContentRoot({options.contentDir, std::getenv(...),
//                                                       app::ExecutablePath(), CREASELY_SOURCE_DIR
//                                                       "/content"});
//   if (root.path.empty()) ...  // nowhere to be found: say so and stop
#pragma once

#include <string>

namespace app {

inline constexpr const char* kContentDirVariable = "CREASELY_CONTENT_DIR";

struct ContentRootInputs {
  std::string option;              // --content-dir, "" = not given
  const char* variable = nullptr;  // the environment variable's value, nullptr = not set
  std::string executable;          // the running program's own path, "" = unknown
  std::string builtIn;             // the source tree's content folder, "" = none
};

struct ContentRoot {
  std::string path;  // "" when no candidate holds the shipped levels
  std::string from;  // which rule chose it: "--content-dir", the variable's name, "installed", "source tree"
};

// An explicit choice (option, then variable) is taken as it stands, so a wrong one fails
// loudly instead of quietly playing other content; the two found ones count only when they
// hold levels/lv1.json.
ContentRoot FindContentRoot(const ContentRootInputs& inputs);

// The running program's path (/proc/self/exe, links resolved), "" where the system has none.
std::string ExecutablePath();

}  // namespace app
