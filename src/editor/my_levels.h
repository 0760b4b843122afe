// My levels: the levels a player made in the editor, kept in the preferences store (the SQLite
// file in the data folder on the desktop, localStorage on the web) under keys of their own,
// apart from everything the main levels save. "MyLevels" lists the ids in saving order, and
// "MyLevel.<id>" holds one level: its editor document (to edit it again) and its level file (to
// play it). At most kMaxLevels levels of at most kMaxEntryBytes each.
//
// An entry is hostile input like any stored text: one that does not read back (bad JSON, a
// level file the reader refuses, a document the editor cannot make again) is refused with one
// line naming it and why, and is left out of the list; nothing else is lost.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/level_editor.h"

namespace editor {

struct SavedLevel {
  int id = 0;
  std::string name;  // "My level 3"
  EditorDocument document;
  std::string levelText;  // the level file, checked when it was saved
};

class MyLevels {
 public:
  static constexpr const char* INDEX_KEY = "MyLevels";
  static constexpr const char* ENTRY_KEY_PREFIX = "MyLevel.";
  static constexpr int kMaxLevels = 40;
  static constexpr size_t kMaxEntryBytes = 256 * 1024;

  // Saves a new level (`id` 0) or replaces level `id`; the id saved under, or 0 with `error`.
  static int Save(int id, const EditorDocument& document, const std::string& levelText, std::string& error);
  // Every level that reads back, in saving order; each refused one adds a line to `refused`.
  static std::vector<SavedLevel> List(std::vector<std::string>* refused = nullptr);
  static std::optional<SavedLevel> Load(int id, std::string& error);
  static void Delete(int id);

 private:
  static std::vector<int> Ids();
  static void WriteIds(const std::vector<int>& ids);
};

}  // namespace editor
