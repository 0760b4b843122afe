/*
 * Checks that preference stores give back what was set, and that the SQLite store keeps it through
 * reopening, killed processes, refused writes and damaged files. One table of scripts runs against
 * the memory and the SQLite backing, so both must follow the same rules. The SQLite tests then
 * tell two things apart: what the open store answers from its own state, and what reached the
 * file, seen by reopening it or through a second connection. Captured log lines are part of many
 * results, with silence expected where nothing went wrong. The last tests cover how the data
 * folder is derived from environment values.
 */
#include "engine/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "engine/log.h"
#include "engine/memory_preferences.h"
#include "platform/headless/data_dir.h"
#include "platform/sqlite/sqlite_preferences.h"
#include "sqlite/store_test_support.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The current store

TEST(CurrentPreferencesTest, WithoutAStoreSetReadsAndWritesGoToOneInMemoryStore) {
  // The current store is global to the process, so the test first puts it into a known state. The
  // key carries the test's name because the fallback store keeps its values after this test.
  eng::SetCurrentPreferences(nullptr);
  eng::CurrentPreferences().SetInt("CurrentPreferencesTest.Fallback", 5);
  EXPECT_EQ(eng::CurrentPreferences().GetInt("CurrentPreferencesTest.Fallback", 0), 5);

  eng::MemoryPreferences own;
  eng::SetCurrentPreferences(&own);
  EXPECT_EQ(&eng::CurrentPreferences(), &own);
  EXPECT_FALSE(eng::CurrentPreferences().HasKey("CurrentPreferencesTest.Fallback"));
  // Has to happen before own goes out of scope, or the global would point at a destroyed store.
  // The value 5 is still there because the fallback was only set aside, not replaced.
  eng::SetCurrentPreferences(nullptr);
  EXPECT_EQ(eng::CurrentPreferences().GetInt("CurrentPreferencesTest.Fallback", 0), 5);
}

// ---------------------------------------------------------------------------------------------
// Both backings against one table of scripts

constexpr int32_t NO_INT = -7777;
// No script writes either of these two defaults, so reading one back proves that the store had no
// value of that type for the key.
constexpr const char* NO_STRING = "<default>";

// The type held in value decides whether the runner calls SetInt or SetString.
struct Write {
  std::string key;
  std::variant<int32_t, std::string> value;
};
// What every read of key gives afterwards, with NO_INT and NO_STRING as the defaults asked for.
struct Expect {
  // A key that holds the other type is present but reads as the default: after SetInt(key, 5), has
  // is true, asInt is 5 and asString is NO_STRING.
  std::string key;
  bool has;
  int32_t asInt;
  std::string asString;
};
// The writes run in order on an empty store, and the expectations are checked once all of them are
// done. The name becomes part of the test name, so it must be unique and made of letters and
// digits.
struct Script {
  const char* name;
  std::vector<Write> writes;
  std::vector<Expect> expects;
};

// The length is given because construction from the bare literal would stop at the NUL and give
// "a". It must be defined above SCRIPTS, which copies it during initialization in file order.
const std::string NUL_TEXT("a\0b", 3);

// A key has one slot whatever the type: after an int and then a string under the same key, the int
// reads as its default again. The keys that differ only in case or by one digit catch loose
// matching.
const Script SCRIPTS[] = {
    {"AbsentKeyReadsDefaultsAndStaysAbsent", {}, {{"CurrentLevel", false, NO_INT, NO_STRING}}},
    {"IntRoundTrip", {{"CurrentLevel", 4}}, {{"CurrentLevel", true, 4, NO_STRING}}},
    {"LastWriteWins", {{"CurrentLevel", 4}, {"CurrentLevel", 9}}, {{"CurrentLevel", true, 9, NO_STRING}}},
    {"IntExtremes",
     {{"Low", INT32_MIN}, {"High", INT32_MAX}, {"Zero", 0}},
     {{"Low", true, INT32_MIN, NO_STRING},
      {"High", true, INT32_MAX, NO_STRING},
      {"Zero", true, 0, NO_STRING}}},
    {"StringRoundTrip",
     {{"Name", std::string("Gr\xc3\xb6\xc3\x9f"
                           "e \xe2\x9c\x93")},
      {"Quote", std::string("'); DROP TABLE preferences; --")}},
     {{"Name", true, NO_INT,
       "Gr\xc3\xb6\xc3\x9f"
       "e \xe2\x9c\x93"},
      {"Quote", true, NO_INT, "'); DROP TABLE preferences; --"}}},
    {"EmptyStringIsAValueNotTheDefault", {{"Cursor", std::string()}}, {{"Cursor", true, NO_INT, ""}}},
    {"StringWithNulKeepsItsLength", {{"Blob", NUL_TEXT}}, {{"Blob", true, NO_INT, NUL_TEXT}}},
    {"EmptyKey", {{"", 3}}, {{"", true, 3, NO_STRING}}},
    {"StringReplacesInt", {{"Key", 5}, {"Key", std::string("x")}}, {{"Key", true, NO_INT, "x"}}},
    {"IntReplacesString", {{"Key", std::string("x")}, {"Key", 5}}, {{"Key", true, 5, NO_STRING}}},
    {"KeysAreCaseSensitive",
     {{"Track1Status", 1}},
     {{"Track1Status", true, 1, NO_STRING}, {"Track1status", false, NO_INT, NO_STRING}}},
    {"KeysAreIndependent",
     {{"Track1Status", 1}, {"Track11Status", 2}},
     {{"Track1Status", true, 1, NO_STRING},
      {"Track11Status", true, 2, NO_STRING},
      {"Track111Status", false, NO_INT, NO_STRING}}},
};

struct Backing {
  const char* name;
  // Opens the store kept in folder; a backing that keeps nothing returns a new empty store.
  std::function<std::unique_ptr<eng::Preferences>(const std::string& folder)> open;
  // Says whether a second open of the same folder must find the values; the memory backing would
  // start empty, so the reopening check is skipped for it.
  bool persistent;
};

const Backing BACKINGS[] = {
    {"Memory", [](const std::string&) { return std::make_unique<eng::MemoryPreferences>(); }, false},
    {"Sqlite",
     [](const std::string& folder) { return eng::SqlitePreferences::Open(folder + "/preferences.sqlite3"); },
     true},
};

// Test names already say which case runs; print the name, not the bytes.
void PrintTo(const Backing& backing, std::ostream* out) {
  *out << backing.name;
}
void PrintTo(const Script& script, std::ostream* out) {
  *out << script.name;
}

class BackingTest : public testing::TestWithParam<std::tuple<Backing, Script>> {
 protected:
  // Takes the store as const and is used on the store that was written and again on a reopened
  // one, so both must pass identical checks.
  static void CheckReads(const eng::Preferences& prefs, const Script& script) {
    for (const Expect& expect : script.expects) {
      SCOPED_TRACE("key \"" + expect.key + "\"");
      EXPECT_EQ(prefs.HasKey(expect.key), expect.has);
      EXPECT_EQ(prefs.GetInt(expect.key, NO_INT), expect.asInt);
      EXPECT_EQ(prefs.GetString(expect.key, NO_STRING), expect.asString);
      // Reading with a default must not write it.
      EXPECT_EQ(prefs.HasKey(expect.key), expect.has);
    }
  }
};

TEST_P(BackingTest, ScriptGivesExpectedReads) {
  const auto& [backing, script] = GetParam();
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  // Covers the writes and the reopening alike; no script may cause a log line.
  eng::LogCapture capture;
  {
    // The inner scope closes this store before the folder is opened again, so the second round of
    // reads can only be answered from the file.
    std::unique_ptr<eng::Preferences> prefs = backing.open(folder.path());
    for (const Write& write : script.writes) {
      // Keys arrive as views into longer text: nothing may rely on a terminating NUL.
      const std::string padded = write.key + "#trailing";
      // For "CurrentLevel" this is a view of 12 characters into "CurrentLevel#trailing"; a store
      // that read on to the NUL would save the longer key and fail the reads.
      const std::string_view key(padded.data(), write.key.size());
      if (const int32_t* number = std::get_if<int32_t>(&write.value)) {
        prefs->SetInt(key, *number);
      } else {
        const std::string text = std::get<std::string>(write.value) + "#trailing";
        // The same trap for values. For NUL_TEXT the view is 3 bytes long, so it has to run past
        // the embedded NUL and still stop before the "#".
        prefs->SetString(key, std::string_view(text.data(), std::get<std::string>(write.value).size()));
      }
    }
    CheckReads(*prefs, script);
  }
  if (backing.persistent) {
    SCOPED_TRACE("after reopening");
    CheckReads(*backing.open(folder.path()), script);
  }
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
}

// Every backing is paired with every script: 2 times 12 gives 24 tests, with names such as
// Sqlite_IntRoundTrip.
INSTANTIATE_TEST_SUITE_P(Scripts, BackingTest,
                         testing::Combine(testing::ValuesIn(BACKINGS), testing::ValuesIn(SCRIPTS)),
                         [](const testing::TestParamInfo<BackingTest::ParamType>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::get<1>(param.param).name;
                         });

// ---------------------------------------------------------------------------------------------
// The SQLite file

TEST_F(SqliteStoreTest, SetIsDurableWhenTheProcessIsKilledRightAfter) {
  const std::string path = StorePath();
  // The temporary store ends with this statement, so the test has no SQLite connection open at the
  // fork. Such a connection must not be carried into a child process; the child opens its own.
  eng::SqlitePreferences::Open(path)->SetInt("CurrentLevel", 3);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
    prefs->SetInt("CurrentLevel", 42);
    prefs->SetString("FBNextInvitableFriends", "cursor-7");
    // SIGKILL cannot be caught, so no destructor, flush or close runs in the child. Whatever is
    // found later was put there by the two calls above.
    kill(getpid(), SIGKILL);
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Without these checks, a child that ended in some other way before its writes would look like
  // lost data.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  eng::LogCapture capture;
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
  // 42 can only come from the child, as the parent wrote 3 and the default is 1.
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 42);
  EXPECT_EQ(prefs->GetString("FBNextInvitableFriends", ""), "cursor-7");
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_TRUE(AsideFiles().empty());
}

// What another process would find in the file: the values the store has committed.
int32_t CommittedInt(const std::string& path, const char* key, int32_t fallback) {
  sqlite3* db = nullptr;
  int32_t value = fallback;
  // A separate read-only connection sees committed data only, and it does not create the file if
  // it is missing. On a failed open or a missing row the fallback is returned.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT int_value FROM preferences WHERE key = ?1", -1, &select, nullptr) ==
        SQLITE_OK) {
      // SQLITE_STATIC means SQLite keeps the pointer without copying, so key must stay valid until
      // the statement is finalized below.
      sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int(select, 0);
    }
    // Must come before the close, which refuses while a statement is still open. After a failed
    // prepare the pointer is null, which finalize accepts.
    sqlite3_finalize(select);
  }
  // Also needed when the open failed, since SQLite normally hands out a handle even then.
  sqlite3_close(db);
  return value;
}

TEST_F(SqliteStoreTest, ABatchReachesTheFileInOneCommitAtItsOutermostEnd) {
  const std::string path = StorePath();
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
  // Written outside any batch and so committed at once; this 2 is the old value the file must
  // still show while the batch is open.
  prefs->SetInt("Track1Status", 2);
  {
    eng::PreferencesBatch outer(*prefs);
    prefs->SetInt("Track1Status", 1);
    {
      // The end of this inner batch must not commit. CurrentTrackIndex is set inside it and is
      // still missing from the file after it has closed.
      eng::PreferencesBatch inner(*prefs);
      prefs->SetInt("Track4Status", 2);
      prefs->SetInt("CurrentTrackIndex", 4);
    }
    // Readable at once in this process, not yet in the file.
    EXPECT_EQ(prefs->GetInt("Track1Status", -1), 1);
    EXPECT_EQ(CommittedInt(path, "Track1Status", -1), 2);
    EXPECT_EQ(CommittedInt(path, "CurrentTrackIndex", -1), -1);
  }
  // The outer batch has ended, so the keys of both levels are now in the file.
  EXPECT_EQ(CommittedInt(path, "Track1Status", -1), 1);
  EXPECT_EQ(CommittedInt(path, "Track4Status", -1), 2);
  EXPECT_EQ(CommittedInt(path, "CurrentTrackIndex", -1), 4);
  // Outside a batch every set is written at once again.
  prefs->SetInt("CurrentLevel", 8);
  EXPECT_EQ(CommittedInt(path, "CurrentLevel", -1), 8);
}

TEST_F(SqliteStoreTest, ABatchKilledBeforeItsEndLeavesNoneOfItsKeys) {
  const std::string path = StorePath();
  eng::SqlitePreferences::Open(path)->SetInt("Themes3Status", 2);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
    // The batch is never ended, because the kill comes first. One of its keys changes a stored
    // value and the other is new, so both a stray update and a stray insert would show.
    prefs->BeginBatch();
    prefs->SetInt("Themes3Status", 1);
    prefs->SetInt("Themes1Status", 2);
    kill(getpid(), SIGKILL);
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
  // Still the parent's 2; a 1 would mean that part of the open batch had been committed.
  EXPECT_EQ(prefs->GetInt("Themes3Status", -1), 2);
  EXPECT_FALSE(prefs->HasKey("Themes1Status"));
}

TEST_F(SqliteStoreTest, ABatchThatCannotCommitSavesNoneOfItsKeysAndSaysSoOnce) {
  const std::string path = StorePath();
  eng::SqlitePreferences::Open(path)->SetInt("CurrentLevel", 7);
  // Opened before the trigger is added, so opening sees an ordinary store and the refusal is met
  // only when the batch is saved.
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
  // The second key of the batch is refused, as a full disk would refuse the page it needs.
  ExecSql(path,
          "CREATE TRIGGER refuse_status BEFORE INSERT ON preferences WHEN NEW.key = 'Track1Status'"
          " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  eng::LogCapture capture;
  {
    eng::PreferencesBatch batch(*prefs);
    // The trigger would let this key through on its own; it is lost only because the whole batch
    // is one transaction.
    prefs->SetInt("CurrentLevel", 8);
    prefs->SetInt("Track1Status", 0);
  }
  EXPECT_EQ(capture.lines().size(), 1u);
  // One line names both keys, including the one that was not refused itself, since neither was
  // saved.
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "could not save 'CurrentLevel', 'Track1Status'"));
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 8);  // for this run
  // Closed first so that the next reads come from the file: the run saw 8, the file still has 7.
  prefs.reset();
  prefs = eng::SqlitePreferences::Open(path);
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 7);
  EXPECT_FALSE(prefs->HasKey("Track1Status"));
}

TEST_F(SqliteStoreTest, AJournalBesideTheStoreThatIsNotAFileIsNeverOpened) {
  const std::string path = StorePath();
  eng::SqlitePreferences::Open(path)->SetInt("CurrentLevel", 12);
  // Clears the names the store may have left in use, as mkfifo fails if the path exists. Removing
  // a file that is not there is no error.
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(path + suffix);
  ASSERT_EQ(mkfifo((path + "-wal").c_str(), 0600), 0);
  eng::LogCapture capture;
  // Opening a pipe for reading waits for a writer, and none ever comes here, so a store that
  // opened it would hang the test.
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);  // must not block
  EXPECT_FALSE(prefs->IsPersistent());
  // The value in the main file is still read, although the store no longer promises to save
  // anything.
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 12);
  EXPECT_EQ(capture.Count(eng::LogLevel::Error, "-wal' is not a regular file"), 1);
  EXPECT_TRUE(fs::is_fifo(path + "-wal"));
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(SqliteStoreTest, OpenCreatesTheParentFolders) {
  // Two folder levels are missing below the temporary folder, so creating just the last one would
  // not be enough.
  const std::string path = folder_.path() + "/share/creasely/preferences.sqlite3";
  eng::SqlitePreferences::Open(path)->SetInt("CurrentLevel", 8);
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(eng::SqlitePreferences::Open(path)->GetInt("CurrentLevel", 1), 8);
}

TEST_F(SqliteStoreTest, EmptyViewsWithoutDataAreStoredAsEmptyText) {
  eng::LogCapture capture;
  // A default string_view has a null data pointer. SQLite binds a null text pointer as NULL, not
  // as empty text, so this case needs its own handling in the store.
  eng::SqlitePreferences::Open(StorePath())->SetString(std::string_view(), std::string_view());
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(StorePath());
  EXPECT_TRUE(prefs->HasKey(""));
  EXPECT_EQ(prefs->GetString("", "x"), "");
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SqliteStoreTest, AnEmptyFileBecomesTheStoreInPlace) {
  // SQLite takes a file of zero bytes as a new database, so unlike garbage it is no damage:
  // nothing is moved aside and nothing is logged.
  WriteBytes(StorePath(), "");
  eng::LogCapture capture;
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(StorePath());
  EXPECT_TRUE(prefs->IsPersistent());
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(SqliteStoreTest, FailedWriteIsLoggedAndTheValueHoldsForTheRunOnly) {
  const std::string path = StorePath();
  // Gives CurrentLevel a stored row, so the test covers a key that already exists as well as a new
  // one.
  eng::SqlitePreferences::Open(path)->SetInt("CurrentLevel", 3);
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
  // Another writer makes every write to the table fail, as a full disk or a read-only medium
  // would (file permissions do not stop root, which the tests may run as).
  ExecSql(
      path,
      "CREATE TRIGGER refuse_insert BEFORE INSERT ON preferences BEGIN SELECT RAISE(ABORT, 'refused'); END;"
      "CREATE TRIGGER refuse_update BEFORE UPDATE ON preferences BEGIN SELECT RAISE(ABORT, 'refused'); END;");

  eng::LogCapture capture;
  prefs->SetInt("CurrentLevel", 4);
  prefs->SetString("FBNextInvitableFriends", "next");
  // Outside a batch each failed set reports itself, so there is one line for each key.
  EXPECT_EQ(capture.Count(eng::LogLevel::Error, "could not save 'CurrentLevel'"), 1);
  EXPECT_EQ(capture.Count(eng::LogLevel::Error, "could not save 'FBNextInvitableFriends'"), 1);
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 4);
  EXPECT_EQ(prefs->GetString("FBNextInvitableFriends", ""), "next");
  prefs.reset();

  prefs = eng::SqlitePreferences::Open(path);
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 3);
  EXPECT_FALSE(prefs->HasKey("FBNextInvitableFriends"));
}

TEST_F(SqliteStoreTest, AFileThatCannotBeOpenedIsLeftAloneAndTheRunUsesMemory) {
  const std::string path = StorePath();
  fs::create_directory(path);  // a folder where the file should be
  eng::LogCapture capture;
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
  EXPECT_FALSE(prefs->IsPersistent());
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, path));
  // The folder is neither moved nor replaced, in contrast to a damaged store file, which is moved
  // aside.
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_TRUE(AsideFiles().empty());
  prefs->SetInt("CurrentLevel", 6);
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 6);
}

TEST_F(SqliteStoreTest, DamageThatLeavesTheValuesReadableKeepsThemInTheFreshStore) {
  const std::string path = StorePath();
  {
    // Its scope ends before the file is edited as raw bytes, so no open store works on the file
    // meanwhile.
    std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
    for (int i = 0; i < 50; ++i) prefs->SetInt("Track" + std::to_string(i) + "Status", i % 3);
  }
  // Leave free pages in the file, then overwrite the first one: the integrity check fails while
  // every value can still be read.
  ExecSql(path,
          "CREATE TABLE scratch (x); INSERT INTO scratch VALUES (zeroblob(40000)); DROP TABLE scratch;");
  std::string bytes = ReadBytes(path);
  // The SQLite header takes up the first 100 bytes, and the offsets read below lie inside it.
  ASSERT_GT(bytes.size(), 100u);
  // Goes through unsigned char because plain char may be signed; a byte of 0x80 or more would then
  // widen to a huge number and spoil the shifts.
  const auto byteAt = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(bytes[i])); };
  // The header stores the page size big-endian in bytes 16 and 17: 0x10 and 0x00 give 16 << 8,
  // which is 4096.
  const size_t pageSize = byteAt(16) << 8 | byteAt(17);
  // Bytes 32 to 35 hold the number of the first free-list page, also big-endian.
  const size_t freePage = byteAt(32) << 24 | byteAt(33) << 16 | byteAt(34) << 8 | byteAt(35);
  // 0 would mean that the file has no free page, and page 1 holds the header, which must stay
  // intact for this case.
  ASSERT_GT(freePage, 1u);
  ASSERT_LE(freePage * pageSize, bytes.size());
  // Pages are numbered from 1, so with 4096-byte pages page 5 starts at 4 * 4096 = 16384. The
  // replacement has the same length, so no other page moves.
  bytes.replace((freePage - 1) * pageSize, pageSize, std::string(pageSize, '\xab'));
  WriteBytes(path, bytes);

  eng::LogCapture capture;
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
  ASSERT_EQ(AsideFiles().size(), 1u);
  // The file set aside is the damaged one byte for byte, so opening did not alter it before moving
  // it.
  EXPECT_EQ(ReadBytes(AsideFiles()[0]), bytes);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "keeping the 50 values"));
  // Reopened so that the values are read from the fresh file and not from what the first open
  // still held in memory.
  prefs.reset();
  prefs = eng::SqlitePreferences::Open(path);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(prefs->GetInt("Track" + std::to_string(i) + "Status", -1), i % 3) << i;
}

// A store holding many values, spread over several pages of the file.
void MakeLargeStore(const std::string& path) {
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
  // About 22,000 bytes of keys and values, more than five pages of 4096 bytes. Each value follows
  // from its key's number, so whatever survives damage can be checked without a list.
  for (int i = 0; i < 400; ++i) {
    prefs->SetString("Key" + std::to_string(i), "value-" + std::to_string(i) + std::string(40, '.'));
  }
}

struct Damage {
  const char* name;
  // Creates the damaged file itself; nothing has been stored at path before it runs.
  std::function<void(const std::string& path)> make;
};

const Damage DAMAGES[] = {
    {"GarbageBytes",
     [](const std::string& path) {
       std::string bytes;
       // A fixed pattern, so each run sees the same bytes. It starts with 13 and 151, which is not
       // how a SQLite header begins.
       for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) % 251));
       WriteBytes(path, bytes);
     }},
    {"TruncatedToHalf",
     [](const std::string& path) {
       MakeLargeStore(path);
       // Cuts off the later pages while the header at the front stays as it was, so the file still
       // looks like a database at first sight.
       fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"TruncatedToFirstPage",
     [](const std::string& path) {
       MakeLargeStore(path);
       // With 4096-byte pages the header and the schema remain, but the pages holding the rows are
       // gone.
       fs::resize_file(path, 4096);
     }},
    {"UnrelatedSchema",
     [](const std::string& path) {
       // A sound SQLite file that belongs to something else: passing an integrity check is not
       // enough to be taken as the store.
       ExecSql(path,
               "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3);");
     }},
    {"OurVersionOtherColumns",
     [](const std::string& path) {
       // The table name and a version of 1 are there, but not columns such as key and int_value,
       // so neither the name nor the version can be relied on alone.
       ExecSql(path, "CREATE TABLE preferences (name TEXT, value BLOB); PRAGMA user_version = 1;");
     }},
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

// Adds only the parameter interface, because SqliteStoreTest already brings in testing::Test;
// deriving from TestWithParam would bring it in a second time.
class DamagedStoreTest : public SqliteStoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideWithAWarningAndAFreshStoreStarts) {
  const std::string path = StorePath();
  GetParam().make(path);
  const std::string original = ReadBytes(path);
  // An empty file would count as a new store and not as damage, and the test would then check the
  // wrong case.
  ASSERT_FALSE(original.empty());

  eng::LogCapture capture;
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
  const std::vector<std::string> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), original);
  // The warning has to name the very file that was found, and to do so once.
  EXPECT_EQ(capture.Count(eng::LogLevel::Warning, "moved it aside to '" + aside[0] + "'"), 1);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "'" + path + "' could not be read"));
  EXPECT_TRUE(prefs->IsPersistent());

  // Whatever survived from the damaged store is exactly what it held.
  for (int i = 0; i < 400; ++i) {
    // How much can be rescued depends on the damage, so a missing key is accepted here; a wrong
    // value is not.
    const std::string key = "Key" + std::to_string(i);
    if (prefs->HasKey(key)) {
      EXPECT_EQ(prefs->GetString(key, ""), "value-" + std::to_string(i) + std::string(40, '.'));
    }
  }

  prefs->SetInt("CurrentLevel", 12);
  prefs.reset();
  // Forgets the warning of the first open, so the silence checked below is that of the second open
  // alone.
  capture.Clear();
  EXPECT_EQ(eng::SqlitePreferences::Open(path)->GetInt("CurrentLevel", 1), 12);
  EXPECT_TRUE(capture.lines().empty());
  // Still one file: the fresh store was accepted on reopening and not moved aside as well.
  EXPECT_EQ(AsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, testing::ValuesIn(DAMAGES),
                         [](const testing::TestParamInfo<Damage>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(SqliteStoreTest, ASecondDamageInTheSameSecondGetsItsOwnAsideName) {
  const std::string path = StorePath();
  WriteBytes(path, std::string(2048, 'x'));
  eng::LogCapture capture;
  eng::SqlitePreferences::Open(path);
  // The first open has left a fresh store at this path; it makes way for the second damaged file.
  fs::remove(path);
  WriteBytes(path, std::string(2048, 'y'));
  eng::SqlitePreferences::Open(path);
  const std::vector<std::string> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  // The contents differ, x against y, so the second file did not overwrite the first under a
  // shared name.
  EXPECT_NE(ReadBytes(aside[0]), ReadBytes(aside[1]));
}

// ---------------------------------------------------------------------------------------------
// The data folder

struct DataDirCase {
  const char* name;
  // Null stands for a variable that is not set and "" for one that is set but empty; both fall
  // back to home.
  const char* xdgDataHome;
  const char* home;
  std::string expected;
};

void PrintTo(const DataDirCase& c, std::ostream* out) {
  *out << c.name;
}

class DataDirTest : public testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirTest, FollowsTheXdgRules) {
  EXPECT_EQ(eng::DataDirFrom(GetParam().xdgDataHome, GetParam().home), GetParam().expected);
}

// A relative XDG path is ignored in favour of home. If home is relative too, the result is empty,
// which means there is no usable folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirTest,
    testing::Values(DataDirCase{"XdgSet", "/data/xdg", "/home/ann", "/data/xdg/creasely"},
                    DataDirCase{"XdgTrailingSlash", "/data/xdg/", "/home/ann", "/data/xdg/creasely"},
                    DataDirCase{"XdgUnset", nullptr, "/home/ann", "/home/ann/.local/share/creasely"},
                    DataDirCase{"XdgEmpty", "", "/home/ann", "/home/ann/.local/share/creasely"},
                    DataDirCase{"XdgRelative", "data/xdg", "/home/ann", "/home/ann/.local/share/creasely"},
                    DataDirCase{"NothingUsable", "", "relative/home", ""}),
    [](const testing::TestParamInfo<DataDirCase>& param) { return std::string(param.param.name); });

TEST(DataDirEnvironmentTest, DefaultDataDirReadsTheEnvironment) {
  const char* oldXdg = getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer getenv returned. From here on oldXdg is only
  // tested for null, which keeps a variable that was unset apart from one that was empty.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/srv/state", 1);
  // EXPECT rather than ASSERT, as an early return here would skip the restoring below and leave
  // the changed variable to later tests.
  EXPECT_EQ(eng::DefaultDataDir(), "/srv/state/creasely");
  EXPECT_EQ(eng::PreferencesFilePath(eng::DefaultDataDir()), "/srv/state/creasely/preferences.sqlite3");
  if (oldXdg) {
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
