// Stores SQLite can open but not write, or should not open at all: a damaged header (moved
// aside, what can be read kept), a read-only file or folder (memory for the run, said once),
// something that is not a file; and the aside name taken without ever replacing a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "engine/log.h"
#include "platform/sqlite/move_aside.h"
#include "platform/sqlite/sqlite_preferences.h"
#include "sqlite/store_test_support.h"

namespace {

// Makes a file or folder unwritable for this process while it lives: by its permissions for a
// user, by the immutable flag for root (whom permissions do not stop). ok() is false where
// neither works; the test then skips.
class Unwritable {
 public:
  explicit Unwritable(std::string path) : path_(std::move(path)) {
    if (geteuid() != 0) {
      struct stat info {};
      if (stat(path_.c_str(), &info) != 0) return;
      mode_ = info.st_mode & 07777;
      ok_ = chmod(path_.c_str(), mode_ & ~0222u) == 0;
      return;
    }
    ok_ = SetImmutable(true);
  }
  ~Unwritable() {
    if (!ok_) return;
    if (geteuid() != 0) {
      chmod(path_.c_str(), mode_);
    } else {
      SetImmutable(false);
    }
  }
  bool ok() const { return ok_; }

 private:
  bool SetImmutable(bool on) {
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
  }

  std::string path_;
  mode_t mode_ = 0;
  bool ok_ = false;
};

// A store holding two values, closed so that they sit in the main file.
void MakeStore(const std::string& path) {
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
  prefs->SetInt("CurrentLevel", 5);
  prefs->SetString("FBNextInvitableFriends", "cursor");
}

struct HeaderDamage {
  const char* name;
  size_t offset;
  unsigned char value;
  bool valuesReadable;  // SQLite can still read the file as it stands
  const char* reason;
};

const HeaderDamage HEADER_DAMAGES[] = {
    // Opens read-only: every set used to fail and the file was never moved aside.
    {"WriteVersion3", 18, 3, true, "damaged header: file format write version 3"},
    {"WriteVersion255", 18, 255, true, "damaged header: file format write version 255"},
    {"ReadVersion3", 19, 3, true, "damaged header: file format read version 3"},
    // "unsupported file format": used to be taken as out of reach, so every run was memory-only;
    // the values are read from a copy with the header corrected.
    {"SchemaFormat5", 47, 5, true, "damaged header: schema format 5"},
    {"PayloadFraction", 21, 65, true, "damaged header: payload fraction 65"},
    // The store's own version number: the values of a table with the store's columns still count.
    {"UserVersion", 61, 0x65, true, "schema version"},
};

class HeaderDamageTest : public SqliteStoreTest, public testing::WithParamInterface<HeaderDamage> {};

TEST_P(HeaderDamageTest, IsMovedAsideKeepingWhatCanBeRead) {
  const HeaderDamage& damage = GetParam();
  const std::string path = StorePath();
  MakeStore(path);
  std::string bytes = ReadBytes(path);
  ASSERT_GT(bytes.size(), 100u);
  bytes[damage.offset] = static_cast<char>(damage.value);
  WriteBytes(path, bytes);

  eng::LogCapture capture;
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
  const std::vector<std::string> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), bytes);
  EXPECT_EQ(capture.Count(eng::LogLevel::Warning, "moved it aside to"), 1);
  EXPECT_TRUE(prefs->IsPersistent());
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, damage.reason));
  if (damage.valuesReadable) {
    EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 5);
    EXPECT_EQ(prefs->GetString("FBNextInvitableFriends", ""), "cursor");
  }

  prefs->SetInt("CurrentLevel", 9);
  prefs.reset();
  capture.Clear();
  prefs = eng::SqlitePreferences::Open(path);
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 9);
  EXPECT_EQ(prefs->GetString("FBNextInvitableFriends", ""), damage.valuesReadable ? "cursor" : "");
  EXPECT_TRUE(capture.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Damages, HeaderDamageTest, testing::ValuesIn(HEADER_DAMAGES),
                         [](const testing::TestParamInfo<HeaderDamage>& p) {
                           return std::string(p.param.name);
                         });

// A read-only store file, and a store in a read-only folder (where even reading a store kept
// with a write-ahead log needs care): values read, changes for this run, one error, no aside.
class UnwritableStoreTest : public SqliteStoreTest, public testing::WithParamInterface<bool> {};

TEST_P(UnwritableStoreTest, ServesWhatItReadsAndSaysOnceThatNothingIsSaved) {
  const bool folder = GetParam();
  const std::string path = StorePath();
  MakeStore(path);
  const std::string before = ReadBytes(path);
  const Unwritable lock(folder ? folder_.path() : path);
  if (!lock.ok()) GTEST_SKIP() << "cannot make a file unwritable here";

  eng::LogCapture capture;
  std::unique_ptr<eng::SqlitePreferences> prefs = eng::SqlitePreferences::Open(path);
  EXPECT_FALSE(prefs->IsPersistent());
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 5);
  EXPECT_EQ(prefs->GetString("FBNextInvitableFriends", ""), "cursor");
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "cannot be written"));

  prefs->SetInt("CurrentLevel", 6);
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 6);
  EXPECT_EQ(capture.lines().size(), 1u) << "every failed set logged again";
  prefs.reset();
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_TRUE(AsideFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Places, UnwritableStoreTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "ReadOnlyFolder" : "ReadOnlyFile";
                         });

TEST_F(SqliteStoreTest, AFifoIsNeitherOpenedNorMoved) {
  const std::string path = StorePath();
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  eng::LogCapture capture;
  std::unique_ptr<eng::SqlitePreferences> prefs =
      eng::SqlitePreferences::Open(path);  // must not wait for a writer
  EXPECT_FALSE(prefs->IsPersistent());
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "not a regular file"));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(SqliteStoreTest, MovingAsideNeverReplacesAFile) {
  const std::string path = StorePath();
  WriteBytes(path, "damaged");
  WriteBytes(path + ".aside", "older one");
  WriteBytes(path + ".aside-2", "older two");
  EXPECT_EQ(eng::RenameNoReplace(path, path + ".aside"), EEXIST);
  EXPECT_EQ(ReadBytes(path + ".aside"), "older one");
  EXPECT_EQ(ReadBytes(path), "damaged");

  std::string error;
  EXPECT_EQ(eng::MoveAside(path, ".aside", &error), path + ".aside-3") << error;
  EXPECT_EQ(ReadBytes(path + ".aside"), "older one");
  EXPECT_EQ(ReadBytes(path + ".aside-2"), "older two");
  EXPECT_EQ(ReadBytes(path + ".aside-3"), "damaged");
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
