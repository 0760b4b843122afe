// Moving a file out of the way without ever replacing another: how a damaged store is kept.
//
//   std::string why;
//   std::string aside = eng::MoveAside("/data/preferences.sqlite3", ".corrupt-20261224-001500", &why);
//   // "/data/preferences.sqlite3.corrupt-20261224-001500", or "...-2", "...-3" if taken; "" and why
//
// RenameNoReplace is atomic: the new name is taken by this file or the call fails with EEXIST,
// even when another process creates that name at the same moment (renameat2 with
// RENAME_NOREPLACE; on a file system that lacks it, a hard link, which never replaces, then an
// unlink of the old name). Nothing here deletes a file that is not the one being moved.
#pragma once

#include <string>

namespace eng {

// 0, or the errno of the failure (EEXIST when `to` exists).
int RenameNoReplace(const std::string& from, const std::string& to);

// Renames path to path + suffix, or path + suffix + "-2", "-3", ... (the first that is free),
// with its SQLite companions (-wal, -journal, -shm) renamed alongside. Returns the new name.
std::string MoveAside(const std::string& path, const std::string& suffix, std::string* error);

}  // namespace eng
