// The real game on a full disk: its data folder on a small tmpfs that is filled up. The service
// records must stay whole lines (or be absent), a failed write is one warning per file and play
// goes on; the store must open cleanly afterwards with what it held. Mounting needs root
// (CAP_SYS_ADMIN); elsewhere the test is skipped with a note.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/game_process.h"
#include "engine/log.h"
#include "platform/sqlite/sqlite_preferences.h"

namespace fs = std::filesystem;

namespace {

using game_test::GameRun;

GameRun RunGame(const fs::path& data) {
  return game_test::RunHeadlessGame("--frames 240 --data-dir '" + data.string() + "'");
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every line a whole JSON object and the file ending with a line break; the count of lines.
int WholeLines(const fs::path& path) {
  const std::string text = ReadAll(path);
  if (!text.empty() && text.back() != '\n') {
    ADD_FAILURE() << path << " ends in a torn line";
    return -1;
  }
  int lines = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    const nlohmann::json record = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
    EXPECT_TRUE(record.is_object()) << path << " line " << lines + 1 << " is not a JSON object";
    ++lines;
    start = end + 1;
  }
  return lines;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class FullDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    mount_ = fs::temp_directory_path() / ("creasely_full_disk_" + std::to_string(::getpid()));
    fs::create_directories(mount_);
    if (::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=1m,mode=0700") != 0) {
      const int error = errno;
      fs::remove(mount_);
      GTEST_SKIP() << "mounting a 1 MiB tmpfs needs root with CAP_SYS_ADMIN (" << std::strerror(error)
                   << "); the full-disk run is skipped";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(mount_.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(mount_, ec);
  }

  // Fills the file system to the last byte.
  void Fill() {
    std::ofstream filler(mount_ / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
    std::ofstream one(mount_ / "filler-tail", std::ios::binary);
    while (one.put('f') && one.flush()) {
    }
  }
  void Free() {
    fs::remove(mount_ / "filler");
    fs::remove(mount_ / "filler-tail");
  }

  fs::path mount_;
  bool mounted_ = false;
};

TEST_F(FullDiskTest, RecordsStayWholeAndTheStoreUnharmed) {
  const fs::path data = mount_ / "data";
  const GameRun first = RunGame(data);
  ASSERT_EQ(first.status, 0) << first.output;
  {
    std::unique_ptr<eng::SqlitePreferences> store =
        eng::SqlitePreferences::Open((data / "preferences.sqlite3").string());
    store->SetInt("CurrentLevel", 5);
    store->SetInt("Themes1Status", 0);
  }
  // Each record file is padded with whole lines to a few bytes short of its last page, so the
  // next record needs a page the full disk has not got and is cut short mid-line.
  for (const char* name : {"analytics.jsonl", "attribution.jsonl"}) {
    const fs::path file = data / name;
    const size_t size = fs::file_size(file);
    const size_t target = ((size + 4095) / 4096 + 1) * 4096 - 30;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << "{\"pad\":\"" << std::string(target - size - 11, 'p') << "\"}\n";
  }
  const int paddedAnalytics = WholeLines(data / "analytics.jsonl");
  const int paddedAttribution = WholeLines(data / "attribution.jsonl");
  Fill();

  const GameRun full = RunGame(data);
  EXPECT_EQ(full.status, 0) << full.output;
  EXPECT_NE(full.output.find("level 5 in play"), std::string::npos) << full.output;
  EXPECT_EQ(Count(full.output, "could not write to '" + (data / "analytics.jsonl").string()), 1u)
      << full.output;
  EXPECT_EQ(Count(full.output, "could not write to '" + (data / "attribution.jsonl").string()), 1u)
      << full.output;
  EXPECT_EQ(WholeLines(data / "analytics.jsonl"), paddedAnalytics);
  EXPECT_EQ(WholeLines(data / "attribution.jsonl"), paddedAttribution);

  Free();
  {
    eng::LogCapture log;
    std::unique_ptr<eng::SqlitePreferences> store =
        eng::SqlitePreferences::Open((data / "preferences.sqlite3").string());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("CurrentLevel", 1), 5);
    EXPECT_EQ(store->GetInt("Themes1Status", -1), 0);
  }
  // With room again, the next run's records follow on lines of their own.
  const GameRun after = RunGame(data);
  EXPECT_EQ(after.status, 0) << after.output;
  EXPECT_EQ(after.output.find("could not write"), std::string::npos) << after.output;
  EXPECT_GT(WholeLines(data / "analytics.jsonl"), paddedAnalytics);
  EXPECT_GT(WholeLines(data / "attribution.jsonl"), paddedAttribution);
}

}  // namespace
