// The preferences store kept in one SQLite file: the saved state of the desktop build, and of a
// headless run that asks for a file.
//
//   std::unique_ptr<eng::SqlitePreferences> prefs =
//       eng::SqlitePreferences::Open(eng::PreferencesFilePath(eng::DefaultDataDir()));
//   eng::SetCurrentPreferences(prefs.get());   // keep prefs alive while the game runs
//
// What it guarantees:
// - Reads are served from a copy of the whole store loaded at open; they never touch the file.
// - Every set is written through at once and is on disk when it returns. A write that fails
//   (disk full, read-only medium, the file locked or damaged meanwhile) is logged as an error;
//   the new value stays readable for the rest of the run but is not saved.
// - A file that is damaged, is not a database, or holds a schema that is not this store's is
//   never deleted: it is renamed to "<name>.corrupt-YYYYMMDD-HHMMSS" (UTC) with a warning that
//   names both paths, and a fresh store is started in its place, holding whatever values could
//   still be read from the damaged one.
//   The same holds for a file SQLite opens but would only read: a database header whose write
//   version, read version, page size, payload fractions, schema format or text encoding is not
//   one SQLite writes ("damaged header: ..."). Values are kept as far as a read-only look at
//   the file still gives them, and where SQLite refuses the header outright (a schema format
//   or text encoding it does not know), as far as a copy with those bytes corrected gives them.
// - A batch (Preferences::BeginBatch / EndBatch) is one transaction: the keys it set are on disk
//   together when it ends, or none of them is (a kill, a power cut, a failed commit). A failed
//   commit is one error naming the keys; their new values hold for the run.
// - Moving aside never replaces a file: the aside name is taken atomically (move_aside.h).
// - A file that cannot be written (a read-only file or folder, locked by another process, a
//   full disk: found by one write at open that changes nothing) or that is not a regular file,
//   or that has a journal or log beside it that is not one, is left untouched and one error is
//   logged; the store then serves the values it could read and keeps changes in memory for the
//   run (IsPersistent() is false; sets log nothing more).
// What it does not do: share one file between processes that write at the same time (each keeps
// its own cache), or take calls from more than one thread.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/memory_preferences.h"
#include "engine/preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePreferences final : public Preferences {
 public:
  // Opens (or creates, with its parent folders) the store at path. Never fails: see above for
  // what happens to a file that cannot be used.
  static std::unique_ptr<SqlitePreferences> Open(const std::string& path);

  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  void SetInt(std::string_view key, int32_t value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;

  const std::string& path() const { return path_; }
  // False when the file cannot be written and changes live only as long as this object.
  bool IsPersistent() const { return db_ != nullptr; }

 private:
  enum class Outcome { Ok, Unreadable, Failed };
  struct Attempt {
    Outcome outcome;
    std::string reason;
  };
  // A step that failed with an SQLite result code: damage makes the file one to move aside,
  // anything else (locked, no permission, I/O) one to leave alone.
  static Attempt Failure(int code, std::string reason);

  explicit SqlitePreferences(std::string path);

  Attempt Connect();
  Attempt Inspect();
  Attempt CreateSchema();
  // Adds the rows of db, the store itself or a read-only look at a damaged one, to the cache.
  Attempt LoadRows(sqlite3* db);
  Attempt PrepareForWriting();
  Attempt ProbeWriting();
  // ignoreSideFiles: read the main file alone, never opening a journal or log beside it.
  void LoadReadOnly(bool ignoreSideFiles = false);
  void LoadCorrectedCopy();
  void Disconnect();
  std::string SaveCachedValues();
  // Runs a set statement whose value is bound, for key, and readies it for the next set; the
  // reason it failed, or an empty string.
  std::string RunSet(sqlite3_stmt* statement, std::string_view key);
  // Runs it for a set made outside a batch, logging a failure.
  void Write(sqlite3_stmt* statement, std::string_view key);
  bool WriteCached(const std::string& key, const MemoryPreferences::Value& value);
  std::string WriteInOneTransaction(const std::vector<std::string>& keys);
  void OnBatchBegin() override;
  void OnBatchCommit() override;

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* setString_ = nullptr;
  MemoryPreferences cache_;
  std::set<std::string, std::less<>> batched_;  // keys set in the open batch, written at its end
};

}  // namespace eng
