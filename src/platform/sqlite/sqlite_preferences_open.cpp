// Opening the preferences store, and the recovery ladder behind it: a file that cannot be used is
// read as far as it can be, then moved aside and replaced by a fresh store holding those values,
// or, where it cannot be written, served from memory for the run (sqlite_preferences.h says
// what each case guarantees).
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/content_file.h"
#include "engine/log.h"
#include "platform/sqlite/move_aside.h"
#include "platform/sqlite/sqlite_file_check.h"
#include "platform/sqlite/sqlite_preferences.h"

namespace eng {
namespace {

// The layout of the file. Raise SCHEMA_VERSION (PRAGMA user_version) when it changes, and teach
// Inspect() to read the older layouts.
constexpr int SCHEMA_VERSION = 1;
constexpr const char* CREATE_SCHEMA_SQL =
    "BEGIN;"
    "CREATE TABLE preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
constexpr const char* SELECT_ALL_SQL = "SELECT key, int_value, text_value FROM preferences";

// Another process holding the file (a second copy of the game) gets this long to let go.
constexpr int BUSY_TIMEOUT_MS = 2000;

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// The integrity report on one short line, for the log.
std::string OneLine(std::string text) {
  constexpr size_t LIMIT = 160;
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  if (text.size() > LIMIT) text = text.substr(0, LIMIT) + "...";
  return text;
}

}  // namespace

SqlitePreferences::Attempt SqlitePreferences::Failure(int code, std::string reason) {
  return {IsDamage(code) ? Outcome::Unreadable : Outcome::Failed, std::move(reason)};
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::Open(const std::string& path) {
  std::unique_ptr<SqlitePreferences> store(new SqlitePreferences(path));
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec)
      LogError("preferences: could not create the folder " + QuoteForLog(parent.string(), 400) + ": " +
               ec.message());
  }
  const std::string shown = QuoteForLog(path, 400);
  auto kept = [&store] {
    const size_t count = store->cache_.Count();
    return count == 0 ? std::string()
                      : ", keeping the " + std::to_string(count) + " values that could still be read";
  };

  const FileCheck file = ExamineFile(path);
  if (file.notRegular) {
    LogError("preferences: " + shown +
             " is not a regular file; left it alone, and settings will not be saved in this run");
    return store;
  }
  if (!file.oddSideFile.empty()) {
    store->LoadReadOnly(/*ignoreSideFiles=*/true);
    LogError("preferences: " + QuoteForLog(file.oddSideFile, 400) +
             " is not a regular file; left it alone, and settings will not be saved in this run" + kept());
    return store;
  }
  Attempt first{Outcome::Unreadable, file.headerDamage};
  if (file.headerDamage.empty()) {
    first = store->Connect();
    // A store SQLite opens but cannot write (a read-only file or folder, a full disk) must not
    // claim to save: one write that changes nothing tells.
    if (first.outcome == Outcome::Ok) first = store->ProbeWriting();
    if (first.outcome == Outcome::Ok) return store;
  }
  store->Disconnect();
  store->LoadReadOnly();
  if (first.outcome == Outcome::Failed) {
    LogError("preferences: " + shown + " cannot be written (" + QuoteForLog(first.reason, 200) +
             "); settings will not be saved in this run" + kept());
    return store;
  }

  std::string moveError;
  const std::string aside = MoveAside(path, ".corrupt-" + UtcStamp(), &moveError);
  if (aside.empty()) {
    LogError("preferences: " + shown + " could not be read (" + QuoteForLog(first.reason, 200) +
             ") nor moved aside (" + moveError + "); settings will not be saved in this run" + kept());
    return store;
  }
  LogWarning("preferences: " + shown + " could not be read (" + QuoteForLog(first.reason, 200) +
             "); moved it aside to " + QuoteForLog(aside, 400) + " and started a fresh store" + kept());

  const Attempt fresh = store->Connect();
  if (fresh.outcome != Outcome::Ok) {
    store->Disconnect();
    LogError("preferences: could not create a fresh store at " + shown + " (" +
             QuoteForLog(fresh.reason, 200) + "); settings will not be saved in this run");
    return store;
  }
  const std::string copyError = store->SaveCachedValues();
  if (!copyError.empty()) {
    LogError("preferences: could not copy the values read from " + QuoteForLog(aside, 400) + " into " +
             shown + ": " + copyError + "; they hold for this run only");
  }
  return store;
}

SqlitePreferences::Attempt SqlitePreferences::Connect() {
  const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return Failure(rc, std::move(reason));
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
  Attempt inspected = Inspect();
  if (inspected.outcome != Outcome::Ok) return inspected;
  return PrepareForWriting();
}

// Decides whether the file is this store (then loads it), an empty file (then lays out the
// schema) or something else. Nothing here writes to a file that is not ours, so a file moved
// aside keeps its original bytes.
SqlitePreferences::Attempt SqlitePreferences::Inspect() {
  auto failure = [this](int code) { return Failure(code, sqlite3_errmsg(db_)); };
  auto queryInt = [&](const char* sql, int64_t* value) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
      code = sqlite3_step(statement);
      if (code == SQLITE_ROW) {
        *value = sqlite3_column_int64(statement, 0);
        code = SQLITE_OK;
      }
    }
    Attempt attempt = code == SQLITE_OK ? Attempt{Outcome::Ok, {}} : failure(code);
    sqlite3_finalize(statement);
    return attempt;
  };

  int64_t version = 0;
  int64_t objects = 0;
  Attempt step = queryInt("PRAGMA user_version", &version);
  if (step.outcome != Outcome::Ok) return step;
  step = queryInt("SELECT count(*) FROM sqlite_master", &objects);
  if (step.outcome != Outcome::Ok) return step;
  if (version == 0 && objects == 0) return CreateSchema();
  if (version != SCHEMA_VERSION) {
    return {Outcome::Unreadable, "not a preferences store: schema version " + std::to_string(version) + ", " +
                                     std::to_string(objects) + " schema objects"};
  }

  // Read what can be read before judging the file, so a damaged store still gives up the
  // values in its intact pages.
  Attempt loaded = LoadRows(db_);

  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      verdict = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) {
    Attempt checkFailure = failure(rc);
    sqlite3_finalize(check);
    return checkFailure;
  }
  sqlite3_finalize(check);
  if (verdict != "ok") return {Outcome::Unreadable, "damaged: " + OneLine(verdict)};
  return loaded;
}

SqlitePreferences::Attempt SqlitePreferences::ProbeWriting() {
  const int rc = sqlite3_exec(db_, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return {Outcome::Ok, {}};
  return Failure(rc, sqlite3_errmsg(db_));
}

// After a connection for writing failed: whatever a read-only look at the file still gives. A
// store in a folder we cannot write has no shared-memory file for its log, and a read-only
// connection then needs the file taken as unchanging (which skips a log left behind).
void SqlitePreferences::LoadReadOnly(bool ignoreSideFiles) {
  // A read-only connection to a store kept with a write-ahead log may create the log's files;
  // any it created hold nothing and go again, so a file moved aside travels without them.
  std::vector<std::string> created;
  for (const char* suffix : {"-wal", "-shm"}) {
    if (access((path_ + suffix).c_str(), F_OK) != 0) created.push_back(path_ + suffix);
  }
  struct Cleanup {
    const std::vector<std::string>& files;
    ~Cleanup() {
      for (const std::string& file : files) unlink(file.c_str());
    }
  } cleanup{created};
  for (const char* options : {"?mode=ro", "?immutable=1"}) {
    if (ignoreSideFiles && std::strcmp(options, "?immutable=1") != 0) continue;
    sqlite3* db = nullptr;
    const std::string uri = FileUri(path_) + options;
    bool loaded = false;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
      // Whatever the header's version number says (one damaged byte there would otherwise lose
      // every value), rows are taken only from a table with this store's columns.
      loaded = LoadRows(db).outcome == Outcome::Ok || cache_.Count() > 0;
    }
    sqlite3_close_v2(db);
    if (loaded) return;
  }
  if (!ignoreSideFiles) LoadCorrectedCopy();
}

// A header field SQLite refuses outright (a schema format above 4, an unknown text encoding or
// payload fraction) hides pages that are intact: a copy of the file in memory with those fields
// set to what SQLite writes is read instead, so one damaged byte loses no value.
void SqlitePreferences::LoadCorrectedCopy() {
  constexpr size_t kMostStoreBytes = 64u << 20;
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(path_, kMostStoreBytes, bytes).empty() || bytes.size() < 100) return;
  if (std::memcmp(bytes.data(), "SQLite format 3", 16) != 0) return;
  unsigned char* header = bytes.data();
  header[21] = 64;  // payload fractions
  header[22] = 32;
  header[23] = 32;
  if (Be32(header + 44) < 1 || Be32(header + 44) > 4) {
    std::memset(header + 44, 0, 4);
    header[47] = 4;  // schema format
  }
  if (Be32(header + 56) < 1 || Be32(header + 56) > 3) {
    std::memset(header + 56, 0, 4);
    header[59] = 1;  // UTF-8
  }
  // Write and read versions: a copy in memory has no log to consult, so it reads as a file kept
  // with a rollback journal.
  header[18] = header[19] = 1;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return;
  }
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (copy) {
    std::memcpy(copy, bytes.data(), bytes.size());
    const int rc = sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                                       static_cast<sqlite3_int64>(bytes.size()),
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc == SQLITE_OK) LoadRows(db);
  }
  sqlite3_close_v2(db);
}

SqlitePreferences::Attempt SqlitePreferences::CreateSchema() {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, CREATE_SCHEMA_SQL, nullptr, nullptr, &message);
  Attempt attempt{Outcome::Ok, {}};
  if (rc != SQLITE_OK) {
    attempt = Failure(rc, message ? message : sqlite3_errstr(rc));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_free(message);
  return attempt;
}

SqlitePreferences::Attempt SqlitePreferences::LoadRows(sqlite3* db) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, SELECT_ALL_SQL, -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    // Our version number over a table we cannot read is a schema that is not ours.
    const int primary = rc & 0xff;
    Attempt attempt{primary == SQLITE_ERROR || IsDamage(rc) ? Outcome::Unreadable : Outcome::Failed,
                    sqlite3_errmsg(db)};
    sqlite3_finalize(select);
    return attempt;
  }
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
      const int64_t value = sqlite3_column_int64(select, 1);
      if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        cache_.SetInt(key, static_cast<int32_t>(value));
        continue;
      }
    } else if (sqlite3_column_type(select, 2) == SQLITE_TEXT) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
      cache_.SetString(
          key, std::string_view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 2))));
      continue;
    }
    LogWarning("preferences: ignored the value of " + QuoteForLog(key) + " in " + QuoteForLog(path_, 400) +
               " (neither a 32-bit integer nor text)");
  }
  Attempt attempt{Outcome::Ok, {}};
  if (rc != SQLITE_DONE) attempt = Failure(rc, sqlite3_errmsg(db));
  sqlite3_finalize(select);
  return attempt;
}

}  // namespace eng
