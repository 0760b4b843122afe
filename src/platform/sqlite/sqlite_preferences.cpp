#include "platform/sqlite/sqlite_preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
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
constexpr const char* SET_INT_SQL =
    "INSERT INTO preferences (key, int_value, text_value) VALUES (?1, ?2, NULL)"
    " ON CONFLICT (key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL";
constexpr const char* SET_STRING_SQL =
    "INSERT INTO preferences (key, int_value, text_value) VALUES (?1, NULL, ?2)"
    " ON CONFLICT (key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value";

// Another process holding the file (a second copy of the game) gets this long to let go.
constexpr int BUSY_TIMEOUT_MS = 2000;

// Damage, as opposed to a file we merely cannot reach right now (locked, no permission, I/O).
bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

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

// SQLite binds a null pointer as SQL NULL, and an empty string_view may carry one.
const char* TextOrEmpty(std::string_view text) {
  return text.data() ? text.data() : "";
}

// What the file is before SQLite is asked about it.
struct FileCheck {
  bool notRegular = false;   // a folder, a FIFO, a device: never opened, never moved
  std::string oddSideFile;   // a journal or log beside it that is not a regular file
  std::string headerDamage;  // why SQLite could read but not write it, or not use it at all
};

uint32_t Be32(const unsigned char* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// The fields of the 100-byte database header that SQLite trusts when it opens a file. Some make
// it refuse the file outright, others (a write version above 2) make it open the file read-only,
// and every set then fails: either way the file is damaged, not merely out of reach.
FileCheck ExamineFile(const std::string& path) {
  FileCheck check;
  // SQLite opens the side files itself, blocking and following whatever is there.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    struct stat side {};
    if (lstat((path + suffix).c_str(), &side) == 0 && !S_ISREG(side.st_mode))
      check.oddSideFile = path + suffix;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return check;  // absent (a fresh store) or out of reach: SQLite says which
  struct stat info {};
  unsigned char header[100];
  ssize_t got = 0;
  if (fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
    check.notRegular = true;
  } else {
    got = read(fd, header, sizeof header);
  }
  close(fd);
  if (check.notRegular || got < static_cast<ssize_t>(sizeof header)) return check;
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return check;  // SQLite calls it "not a database"
  const unsigned pageSize = (static_cast<unsigned>(header[16]) << 8) | header[17];
  const bool pageSizeOk =
      pageSize == 1 || (pageSize >= 512 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0);
  auto damaged = [&](const std::string& what, uint32_t value) {
    check.headerDamage = "damaged header: " + what + " " + std::to_string(value);
  };
  if (header[18] < 1 || header[18] > 2) {
    damaged("file format write version", header[18]);
  } else if (header[19] < 1 || header[19] > 2) {
    damaged("file format read version", header[19]);
  } else if (!pageSizeOk) {
    damaged("page size", pageSize);
  } else if (header[21] != 64 || header[22] != 32 || header[23] != 32) {
    damaged("payload fraction", header[21]);
  } else if (Be32(header + 44) > 4) {
    damaged("schema format", Be32(header + 44));
  } else if (Be32(header + 56) > 3) {
    damaged("text encoding", Be32(header + 56));
  }
  return check;
}

// A path as an SQLite URI ("file:" + the path with '%', '?', '#' and non-printing bytes escaped).
std::string FileUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c <= 0x20 || c >= 0x7f) {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

}  // namespace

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

SqlitePreferences::SqlitePreferences(std::string path) : path_(std::move(path)) {}

SqlitePreferences::~SqlitePreferences() {
  Disconnect();
}

SqlitePreferences::Attempt SqlitePreferences::Connect() {
  const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return {IsDamage(rc) ? Outcome::Unreadable : Outcome::Failed, std::move(reason)};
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
  auto failure = [this](int code) {
    return Attempt{IsDamage(code) ? Outcome::Unreadable : Outcome::Failed, sqlite3_errmsg(db_)};
  };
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
  Attempt loaded = LoadRows();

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
  return {IsDamage(rc) ? Outcome::Unreadable : Outcome::Failed, sqlite3_errmsg(db_)};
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
      sqlite3* const writer = db_;
      db_ = db;
      loaded = LoadRows().outcome == Outcome::Ok || cache_.Count() > 0;
      db_ = writer;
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
    if (rc == SQLITE_OK) {
      sqlite3* const writer = db_;
      db_ = db;
      LoadRows();
      db_ = writer;
    }
  }
  sqlite3_close_v2(db);
}

SqlitePreferences::Attempt SqlitePreferences::CreateSchema() {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, CREATE_SCHEMA_SQL, nullptr, nullptr, &message);
  Attempt attempt{Outcome::Ok, {}};
  if (rc != SQLITE_OK) {
    attempt = {IsDamage(rc) ? Outcome::Unreadable : Outcome::Failed, message ? message : sqlite3_errstr(rc)};
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_free(message);
  return attempt;
}

SqlitePreferences::Attempt SqlitePreferences::LoadRows() {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db_, SELECT_ALL_SQL, -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    // Our version number over a table we cannot read is a schema that is not ours.
    const int primary = rc & 0xff;
    Attempt attempt{primary == SQLITE_ERROR || IsDamage(rc) ? Outcome::Unreadable : Outcome::Failed,
                    sqlite3_errmsg(db_)};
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
  if (rc != SQLITE_DONE)
    attempt = {IsDamage(rc) ? Outcome::Unreadable : Outcome::Failed, sqlite3_errmsg(db_)};
  sqlite3_finalize(select);
  return attempt;
}

// Durability: WAL with synchronous=FULL syncs the write-ahead log at every commit, so a set is
// on disk when it returns, at the cost of one sequential append and one fsync (a rollback
// journal needs several fsyncs per commit, and synchronous=EXTRA besides, to survive a power
// cut right after the commit). Where WAL is unavailable (no shared memory, e.g. some network
// file systems) the rollback journal with EXTRA gives the same guarantee, more slowly.
SqlitePreferences::Attempt SqlitePreferences::PrepareForWriting() {
  sqlite3_stmt* mode = nullptr;
  std::string journal;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &mode, nullptr) == SQLITE_OK &&
      sqlite3_step(mode) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(mode, 0);
    journal = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(mode);
  const char* synchronous = journal == "wal" ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = EXTRA";
  if (journal != "wal") {
    LogWarning("preferences: " + QuoteForLog(path_, 400) + " cannot use a write-ahead log (journal mode \"" +
               journal + "\"); using the slower rollback journal");
  }
  int rc = sqlite3_exec(db_, synchronous, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(db_, SET_INT_SQL, -1, SQLITE_PREPARE_PERSISTENT, &setInt_, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v3(db_, SET_STRING_SQL, -1, SQLITE_PREPARE_PERSISTENT, &setString_, nullptr);
  }
  if (rc != SQLITE_OK) return {IsDamage(rc) ? Outcome::Unreadable : Outcome::Failed, sqlite3_errmsg(db_)};
  return {Outcome::Ok, {}};
}

void SqlitePreferences::Disconnect() {
  sqlite3_finalize(setInt_);
  sqlite3_finalize(setString_);
  setInt_ = nullptr;
  setString_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqlitePreferences::WriteCached(const std::string& key, const MemoryPreferences::Value& value) {
  sqlite3_stmt* statement = nullptr;
  if (const int32_t* number = std::get_if<int32_t>(&value)) {
    statement = setInt_;
    sqlite3_bind_int(statement, 2, *number);
  } else {
    statement = setString_;
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(statement, 2, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
  const bool ok = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return ok;
}

// Writes the cached values of `keys` in one transaction: all of them reach the file or none.
// Returns the reason it failed, or an empty string.
std::string SqlitePreferences::WriteInOneTransaction(const std::vector<std::string>& keys) {
  if (keys.empty()) return {};
  // IMMEDIATE takes the write lock first, so a busy file fails here rather than half-way.
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  std::string reason = ok ? std::string() : sqlite3_errmsg(db_);
  bool open = ok;
  for (const std::string& key : keys) {
    if (!ok) break;
    cache_.ForKey(key, [&](const MemoryPreferences::Value& value) { ok = WriteCached(key, value); });
  }
  if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok) return {};
  if (reason.empty()) reason = sqlite3_errmsg(db_);
  // A failed statement may already have ended the transaction; a rollback then does nothing.
  if (open && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return reason;
}

// Writes every cached value in one transaction: used after a damaged store was replaced.
std::string SqlitePreferences::SaveCachedValues() {
  std::vector<std::string> keys;
  cache_.ForEach([&](const std::string& key, const MemoryPreferences::Value&) { keys.push_back(key); });
  return WriteInOneTransaction(keys);
}

void SqlitePreferences::OnBatchBegin() {
  batched_.clear();
}

void SqlitePreferences::OnBatchCommit() {
  const std::vector<std::string> keys(batched_.begin(), batched_.end());
  batched_.clear();
  if (!db_) return;  // no file this run; reported at open
  const std::string failure = WriteInOneTransaction(keys);
  if (failure.empty()) return;
  std::string names;
  for (const std::string& key : keys) names += (names.empty() ? "" : ", ") + QuoteForLog(key);
  LogError("preferences: could not save " + names + " to " + QuoteForLog(path_, 400) + ": " + failure +
           "; the new values hold for this run only");
}

int32_t SqlitePreferences::GetInt(std::string_view key, int32_t defaultValue) const {
  return cache_.GetInt(key, defaultValue);
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  return cache_.GetString(key, defaultValue);
}

bool SqlitePreferences::HasKey(std::string_view key) const {
  return cache_.HasKey(key);
}

void SqlitePreferences::SetInt(std::string_view key, int32_t value) {
  cache_.SetInt(key, value);
  if (InBatch()) {
    batched_.emplace(key);
    return;
  }
  if (!setInt_) return;  // no file this run; reported at open
  sqlite3_bind_int(setInt_, 2, value);
  Write(setInt_, key);
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
  cache_.SetString(key, value);
  if (InBatch()) {
    batched_.emplace(key);
    return;
  }
  if (!setString_) return;
  sqlite3_bind_text(setString_, 2, TextOrEmpty(value), static_cast<int>(value.size()), SQLITE_STATIC);
  Write(setString_, key);
}

void SqlitePreferences::Write(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, TextOrEmpty(key), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) {
    LogError("preferences: could not save " + QuoteForLog(key) + " to " + QuoteForLog(path_, 400) + ": " +
             sqlite3_errmsg(db_) + "; the new value holds for this run only");
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

}  // namespace eng
