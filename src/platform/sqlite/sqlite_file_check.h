// What a preferences file is before SQLite is asked about it, and the small facts about SQLite
// files the store's open and recovery steps share: which result codes mean damage, how a path is
// written as a URI, how the database header stores its numbers.
//
//   const eng::FileCheck file = eng::ExamineFile(path);
//   if (file.notRegular) ...                  // never open or move it
//   if (!file.headerDamage.empty()) ...       // SQLite would read it but not write it, or refuse it
#pragma once

#include <cstdint>
#include <string>

namespace eng {

struct FileCheck {
  bool notRegular = false;   // a folder, a FIFO, a device: never opened, never moved
  std::string oddSideFile;   // a journal or log beside it that is not a regular file
  std::string headerDamage;  // why SQLite could read but not write it, or not use it at all
};

// Looks at the file and its side files without opening them for SQLite (and without blocking
// on a FIFO). An absent or unreachable file gives an empty check: SQLite says what is wrong.
FileCheck ExamineFile(const std::string& path);

// Damage, as opposed to a file we merely cannot reach right now (locked, no permission, I/O).
bool IsDamage(int code);

// A path as an SQLite URI ("file:" + the path with '%', '?', '#' and non-printing bytes escaped).
std::string FileUri(const std::string& path);

// The big-endian 32-bit number the database header stores at p.
uint32_t Be32(const unsigned char* p);

}  // namespace eng
