// The facts about SQLite files the store's open and recovery steps rely on: which failures are
// damage (the file is moved aside) and how a path becomes the URI of a read-only look at it.
#include "platform/sqlite/sqlite_file_check.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

TEST(SqliteFileCheck, OnlyCorruptionAndNotADatabaseCountAsDamage) {
  struct Case {
    int code;
    bool damage;
  };
  // A locked, unreachable or failing file is never damage: moving it aside would lose a store
  // that is whole.
  for (const Case& c : {Case{SQLITE_CORRUPT, true}, Case{SQLITE_CORRUPT_INDEX, true},
                        Case{SQLITE_NOTADB, true}, Case{SQLITE_BUSY, false}, Case{SQLITE_LOCKED, false},
                        Case{SQLITE_CANTOPEN, false}, Case{SQLITE_IOERR_WRITE, false},
                        Case{SQLITE_FULL, false}, Case{SQLITE_READONLY, false}, Case{SQLITE_PERM, false}}) {
    SCOPED_TRACE(sqlite3_errstr(c.code));
    EXPECT_EQ(eng::IsDamage(c.code), c.damage);
  }
}

TEST(SqliteFileCheck, AFileUriEscapesWhatWouldEndOrChangeThePath) {
  struct Case {
    std::string path;
    std::string uri;
  };
  const Case cases[] = {
      {"/home/p/prefs.db", "file:/home/p/prefs.db"},
      // '?' would start the options, '#' a fragment, '%' an escape of its own.
      {"/d/a?mode=rw#x%41.db", "file:/d/a%3Fmode=rw%23x%2541.db"},
      {"/my saves/\xC3\xA9t\xC3\xA9.db", "file:/my%20saves/%C3%A9t%C3%A9.db"},
      {"/tab\there/\x7F", "file:/tab%09here/%7F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(eng::FileUri(c.path), c.uri);
  }
}

}  // namespace
