// What creasely-credits makes of the credits list (settings/credits_list.h): NOTICE and
// docs/credits.md, written from the list alone, and the check that the list accounts for what
// is shipped.
//
//   const credits::ReadResult read = credits::ReadCreditsFile("content/credits/credits.json");
//   std::string notice = credits_tools::RenderNotice(read.list);
//   for (const std::string& p : credits_tools::CheckShipped(read.list, ".")) std::puts(p.c_str());
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "settings/credits_list.h"

namespace credits_tools {

// The folders, from the source tree, whose every file is installed or put on the web site.
inline const std::vector<std::string> kShippedFolders = {"content", "packaging"};
// The one translation unit that compiles the single-file libraries in.
inline constexpr const char* kSingleFileLibraries = "third_party/stb_impl.c";

std::string RenderNotice(const credits::List& list);
std::string RenderMarkdown(const credits::List& list);

// Every problem found, one line each, empty when the list and the tree agree:
//  - a file in a shipped folder that no entry's `files` pattern (the project's or a
//    component's) accounts for;
//  - a pattern that matches no file (an entry left behind by a removed file);
//  - a licence file that is not there;
//  - a header included by the single-file library unit that no component lists.
// Patterns are globs from the source tree: '*' within one folder, no '**'.
std::vector<std::string> CheckShipped(const credits::List& list, const std::filesystem::path& root);

// Whether `path` (relative, '/' separated) matches `pattern` in the sense above.
bool MatchesPattern(const std::string& pattern, const std::string& path);

}  // namespace credits_tools
