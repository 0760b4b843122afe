#include "platform/headless/sqlite_preferences.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/log.h"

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
const char* TextOrEmpty(std::string_view text) { return text.data() ? text.data() : ""; }

// Renames path (and the journal files that belong to it) to "<path>.corrupt-<stamp>", adding
// "-2", "-3", ... if that name is taken. Returns the new name, or an empty string and the reason.
std::string MoveAside(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  const std::string base = path + ".corrupt-" + UtcStamp();
  std::string aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  fs::rename(path, aside, ec);
  if (ec) {
    *error = ec.message();
    return {};
  }
  // A journal left next to the fresh file would be replayed into it, so it goes with the file
  // it belongs to, or goes away.
  for (const char* suffix : {"-wal", "-journal", "-shm"}) {
    const std::string companion = path + suffix;
    if (!fs::exists(companion, ec)) continue;
    fs::rename(companion, aside + suffix, ec);
    if (ec) {
      LogError("preferences: could not move " + companion + " aside (" + ec.message() + "); removed it");
      fs::remove(companion, ec);
    }
  }
  return aside;
}

}  // namespace

std::unique_ptr<SqlitePreferences> SqlitePreferences::Open(const std::string& path) {
  std::unique_ptr<SqlitePreferences> store(new SqlitePreferences(path));
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) LogError("preferences: could not create the folder " + parent.string() + ": " + ec.message());
  }

  const Attempt first = store->Connect();
  if (first.outcome == Outcome::Ok) return store;
  store->Disconnect();
  if (first.outcome == Outcome::Failed) {
    LogError("preferences: could not open " + path + " (" + first.reason +
             "); settings will not be saved in this run");
    return store;
  }

  std::string moveError;
  const std::string aside = MoveAside(path, &moveError);
  if (aside.empty()) {
    LogError("preferences: " + path + " could not be read (" + first.reason + ") nor moved aside (" +
             moveError + "); settings will not be saved in this run");
    return store;
  }
  std::string kept;
  if (store->cache_.Count() > 0) {
    kept = ", keeping the " + std::to_string(store->cache_.Count()) + " values that could still be read";
  }
  LogWarning("preferences: " + path + " could not be read (" + first.reason + "); moved it aside to " +
             aside + " and started a fresh store" + kept);

  const Attempt fresh = store->Connect();
  if (fresh.outcome != Outcome::Ok) {
    store->Disconnect();
    LogError("preferences: could not create a fresh store at " + path + " (" + fresh.reason +
             "); settings will not be saved in this run");
    return store;
  }
  const std::string copyError = store->SaveCachedValues();
  if (!copyError.empty()) {
    LogError("preferences: could not copy the values read from " + aside + " into " + path + ": " + copyError +
             "; they hold for this run only");
  }
  return store;
}

SqlitePreferences::SqlitePreferences(std::string path) : path_(std::move(path)) {}

SqlitePreferences::~SqlitePreferences() { Disconnect(); }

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
    return {Outcome::Unreadable, "not a preferences store: schema version " + std::to_string(version) +
                                     ", " + std::to_string(objects) + " schema objects"};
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
      cache_.SetString(key, std::string_view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 2))));
      continue;
    }
    LogWarning("preferences: ignored the value of \"" + key + "\" in " + path_ +
               " (neither a 32-bit integer nor text)");
  }
  Attempt attempt{Outcome::Ok, {}};
  if (rc != SQLITE_DONE) attempt = {IsDamage(rc) ? Outcome::Unreadable : Outcome::Failed, sqlite3_errmsg(db_)};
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
    LogWarning("preferences: " + path_ + " cannot use a write-ahead log (journal mode \"" + journal +
               "\"); using the slower rollback journal");
  }
  int rc = sqlite3_exec(db_, synchronous, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, SET_INT_SQL, -1, SQLITE_PREPARE_PERSISTENT, &setInt_, nullptr);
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

// Writes every cached value in one transaction: used after a damaged store was replaced.
// Returns the reason it failed, or an empty string.
std::string SqlitePreferences::SaveCachedValues() {
  if (cache_.Count() == 0) return {};
  bool ok = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  cache_.ForEach([&](const std::string& key, const MemoryPreferences::Value& value) {
    if (!ok) return;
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
    ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  });
  if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok) return {};
  std::string reason = sqlite3_errmsg(db_);
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return reason;
}

int32_t SqlitePreferences::GetInt(std::string_view key, int32_t defaultValue) const {
  return cache_.GetInt(key, defaultValue);
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  return cache_.GetString(key, defaultValue);
}

bool SqlitePreferences::HasKey(std::string_view key) const { return cache_.HasKey(key); }

void SqlitePreferences::SetInt(std::string_view key, int32_t value) {
  cache_.SetInt(key, value);
  if (!setInt_) return;  // no file this run; reported at open
  sqlite3_bind_int(setInt_, 2, value);
  Write(setInt_, key);
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
  cache_.SetString(key, value);
  if (!setString_) return;
  sqlite3_bind_text(setString_, 2, TextOrEmpty(value), static_cast<int>(value.size()), SQLITE_STATIC);
  Write(setString_, key);
}

void SqlitePreferences::Write(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, TextOrEmpty(key), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) {
    LogError("preferences: could not save \"" + std::string(key) + "\" to " + path_ + ": " +
             sqlite3_errmsg(db_) + "; the new value holds for this run only");
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

}  // namespace eng
