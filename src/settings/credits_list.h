// The list of what the game is made of and whose it is: the project itself and every
// third-party component, font, picture set, icon set and sound font, with its licence and what
// was changed. One file, content/credits/credits.json, feeds the credits screen, NOTICE and
// docs/credits.md (creasely-credits writes the two), and the check that every shipped file
// has an owner.
//
//   const credits::ReadResult read = credits::ReadCreditsFile(root + "/credits/credits.json");
//   if (!read.ok()) eng::LogWarning(read.error);
//   for (const credits::Entry& e : read.list.components) Show(e.name, e.licence);
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace credits {

inline constexpr size_t kMaxCreditsFileBytes = 256u << 10;

struct Entry {
  std::string id;    // "noto-emoji"
  std::string name;  // "Noto Emoji"
  std::string kind;  // "picture set", "icon set", "font", "sound font", "library", "runtime"
  std::string author;
  std::string origin;                // where our copy came from: "npm @iconify-json/noto 1.2.9"
  std::string licence;               // an SPDX expression
  std::string licenceFile;           // the full text, relative to the source tree
  std::string use;                   // what the game does with it
  std::string changes;               // what was changed, "" for the project itself
  std::vector<std::string> files;    // shipped files it accounts for (globs from the source tree)
  std::vector<std::string> headers;  // single-file library headers compiled in
  bool desktop = false;              // compiled into or linked by the desktop game
  bool web = false;                  // part of the web page
};

struct List {
  Entry project;  // name, licence, licenceFile, files; `use` holds the summary
  std::vector<Entry> components;
};

struct ReadResult {
  List list;
  std::string error;  // "<file>: <field>: <what>", "" when read
  bool ok() const { return error.empty(); }
};

ReadResult ParseCredits(const nlohmann::json& document);
ReadResult ReadCreditsFile(const std::string& path);

}  // namespace credits
