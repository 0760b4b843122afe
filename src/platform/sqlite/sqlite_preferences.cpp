#include "platform/sqlite/sqlite_preferences.h"

#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace eng {
namespace {

// The statements every set runs, prepared once when the store is opened.
constexpr const char* SET_INT_SQL =
    "INSERT INTO preferences (key, int_value, text_value) VALUES (?1, ?2, NULL)"
    " ON CONFLICT (key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL";
constexpr const char* SET_STRING_SQL =
    "INSERT INTO preferences (key, int_value, text_value) VALUES (?1, NULL, ?2)"
    " ON CONFLICT (key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value";

// SQLite binds a null pointer as SQL NULL, and an empty string_view may carry one.
const char* TextOrEmpty(std::string_view text) {
  return text.data() ? text.data() : "";
}

}  // namespace

SqlitePreferences::SqlitePreferences(std::string path) : path_(std::move(path)) {}

SqlitePreferences::~SqlitePreferences() {
  Disconnect();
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
  if (rc != SQLITE_OK) return Failure(rc, sqlite3_errmsg(db_));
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
  return RunSet(statement, key).empty();
}

std::string SqlitePreferences::RunSet(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, TextOrEmpty(key), static_cast<int>(key.size()), SQLITE_STATIC);
  std::string failure = sqlite3_step(statement) == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return failure;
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
  const std::string failure = RunSet(statement, key);
  if (failure.empty()) return;
  LogError("preferences: could not save " + QuoteForLog(key) + " to " + QuoteForLog(path_, 400) + ": " +
           failure + "; the new value holds for this run only");
}

}  // namespace eng
