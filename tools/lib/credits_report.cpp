/*
 * Renders a credits list as plain text and as Markdown, and compares the same list with a source
 * tree. Both renderers read only the list and keep its order, so the same list gives the same
 * text. The check walks the shipped folders once, then matches files against patterns in both
 * directions with one glob matcher. After that it reads the include lines of the single-file
 * library unit and looks each header up among the components. Findings come back as lines of text
 * for the caller to print.
 */
#include "credits_report.h"

#include <fnmatch.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace credits_tools {
namespace {

// The pointers lead into the caller's list, so they hold only while that list lives and its
// components aren't added to or moved. The project comes first, which also puts its problems
// first.
std::vector<const credits::Entry*> AllEntries(const credits::List& list) {
  std::vector<const credits::Entry*> all{&list.project};
  for (const credits::Entry& e : list.components) all.push_back(&e);
  return all;
}

// Both flags are tested together before either alone. An entry with neither gives an empty string,
// and RenderMarkdown then leaves its line out.
std::string Where(const credits::Entry& e) {
  if (e.desktop && e.web) return "the desktop game and the web page";
  if (e.desktop) return "the desktop game";
  if (e.web) return "the web page";
  return "";
}

std::vector<std::string> ShippedFiles(const std::filesystem::path& root) {
  std::vector<std::string> files;
  for (const std::string& folder : kShippedFolders) {
    std::error_code error;
    // The error_code form returns false for a folder that doesn't exist instead of throwing, so
    // such a folder adds no files.
    if (!std::filesystem::is_directory(root / folder, error)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(root / folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      // Folders themselves are not listed, but the iterator still goes down into them.
      if (!it->is_regular_file(error)) continue;
      // Paths are kept relative to the root with forward slashes, the form the patterns are
      // written in, for example content/levels/a.json.
      files.push_back(std::filesystem::relative(it->path(), root, error).generic_string());
    }
  }
  // Directory order is unspecified, so sorting keeps the order of the reported problems steady
  // between runs and machines.
  std::sort(files.begin(), files.end());
  return files;
}

// The headers of the `#include <...>` and `#include "..."` lines of a C file.
std::vector<std::string> IncludedHeaders(const std::filesystem::path& unit) {
  std::ifstream in(unit);
  std::vector<std::string> headers;
  std::string line;
  while (std::getline(in, line)) {
    // Blanks are allowed before and after the hash, so an indented directive is found too. Lines
    // are judged one by one and conditionals are not evaluated.
    const size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line[hash] != '#') continue;
    const size_t word = line.find_first_not_of(" \t", hash + 1);
    if (word == std::string::npos || line.compare(word, 7, "include") != 0) continue;
    const size_t open = line.find_first_of("<\"", word + 7);
    if (open == std::string::npos) continue;
    const size_t close = line.find_first_of(">\"", open + 1);
    // Keeps the text between the delimiters exactly as written, including any folders, because
    // CheckShipped compares it whole with the headers an entry lists.
    if (close != std::string::npos) headers.push_back(line.substr(open + 1, close - open - 1));
  }
  return headers;
}

}  // namespace

bool MatchesPattern(const std::string& pattern, const std::string& path) {
  return ::fnmatch(pattern.c_str(), path.c_str(), FNM_PATHNAME) == 0;
}

std::string RenderNotice(const credits::List& list) {
  std::ostringstream out;
  out << list.project.name << "\n"
      << "Licensed under " << list.project.licence << " (" << list.project.licenceFile << ").\n"
      << list.project.use << "\n\n"
      << "It includes or is made with the following third-party works; their full licence texts\n"
      << "are in content/credits/licences/ (installed under share/creasely/credits/licences/, and\n"
      << "on the web page under licences/).\n";
  // Only the file name of each component's licence is printed, since the text above has already
  // named the folders that hold them.
  for (const credits::Entry& e : list.components) {
    out << "\n"
        << e.name << "\n"
        << "  by " << e.author << "; " << e.licence << " ("
        << std::filesystem::path(e.licenceFile).filename().string() << ")\n"
        << "  from " << e.origin << "\n"
        << "  used for " << e.use << "\n"
        << "  changes: " << e.changes << "\n";
  }
  return out.str();
}

std::string RenderMarkdown(const credits::List& list) {
  std::ostringstream out;
  out << "# Credits and licences\n\n"
      << "<!-- Written by `creasely-credits render` from content/credits/credits.json; edit that list. "
         "-->\n\n"
      << list.project.use << " " << list.project.name << " is licensed under " << list.project.licence
      << " (`" << list.project.licenceFile << "`).\n\n"
      << "The third-party works below are part of the game or were used to make its content. Each\n"
      << "licence's full text is in `content/credits/licences/`; the installed game has them under\n"
      << "`share/creasely/credits/licences/`, the web page under `licences/`, and the game shows\n"
      << "this list under Settings, Credits.\n\n"
      << "| Work | Kind | By | Licence | Used for |\n|---|---|---|---|---|\n";
  for (const credits::Entry& e : list.components) {
    out << "| " << e.name << " | " << e.kind << " | " << e.author << " | " << e.licence << " | " << e.use
        << " |\n";
  }
  // A second pass over the components gives each its own section after the complete table; the
  // lines for builds and shipped files appear only when there is something to say.
  for (const credits::Entry& e : list.components) {
    out << "\n## " << e.name << "\n\n"
        << "- Licence: " << e.licence << ", full text in `" << e.licenceFile << "`\n"
        << "- From: " << e.origin << "\n";
    const std::string where = Where(e);
    if (!where.empty()) out << "- Built into: " << where << "\n";
    if (!e.files.empty()) {
      out << "- Shipped files:";
      for (const std::string& f : e.files) out << " `" << f << "`";
      out << "\n";
    }
    out << "- Changes: " << e.changes << "\n";
  }
  return out.str();
}

std::vector<std::string> CheckShipped(const credits::List& list, const std::filesystem::path& root) {
  std::vector<std::string> problems;
  const std::vector<const credits::Entry*> entries = AllEntries(list);
  const std::vector<std::string> files = ShippedFiles(root);
  for (const std::string& file : files) {
    // One matching pattern from any entry is enough, so several entries may cover the same file.
    const bool owned = std::any_of(entries.begin(), entries.end(), [&](const credits::Entry* e) {
      return std::any_of(e->files.begin(), e->files.end(),
                         [&](const std::string& p) { return MatchesPattern(p, file); });
    });
    if (!owned) problems.push_back(file + ": shipped, but no entry of the credits list accounts for it");
  }
  for (const credits::Entry* e : entries) {
    // The reverse direction: each pattern must match at least one file. An entry without patterns
    // passes here but still needs its licence file.
    for (const std::string& pattern : e->files) {
      const bool used = std::any_of(files.begin(), files.end(),
                                    [&](const std::string& f) { return MatchesPattern(pattern, f); });
      if (!used) problems.push_back(e->name + ": '" + pattern + "' matches no shipped file");
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(root / e->licenceFile, error)) {
      problems.push_back(e->name + ": licence file " + e->licenceFile + " is missing");
    }
  }
  // Headers are compared by exact text, not as globs, and only with the components; the project's
  // own entry doesn't count.
  for (const std::string& header : IncludedHeaders(root / kSingleFileLibraries)) {
    const bool listed =
        std::any_of(list.components.begin(), list.components.end(), [&](const credits::Entry& e) {
          return std::find(e.headers.begin(), e.headers.end(), header) != e.headers.end();
        });
    if (!listed)
      problems.push_back(std::string(kSingleFileLibraries) + ": " + header +
                         " is compiled in, but no entry lists it");
  }
  return problems;
}

}  // namespace credits_tools
