// Where the game looks for its content: an explicit choice wins as it stands, an installed
// copy is found from the program's own path (so a moved prefix still works), and the source
// tree is the last resort; a candidate without the shipped levels is passed over.
#include "app/content_root.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class ContentRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("creasely_content_root_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    // An installed prefix with its content, and a source tree's content folder.
    MakeContent(dir_ / "prefix" / "share" / "creasely");
    std::filesystem::create_directories(dir_ / "prefix" / "bin");
    MakeContent(dir_ / "source" / "content");
    // A prefix whose share/creasely lacks the levels (a partial copy).
    std::filesystem::create_directories(dir_ / "partial" / "share" / "creasely" / "pictures");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static void MakeContent(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "levels");
    std::ofstream(root / "levels" / "lv1.json") << "{}";
  }
  std::string At(const std::string& relative) const { return (dir_ / relative).string(); }

  std::filesystem::path dir_;
};

TEST_F(ContentRootTest, ChoosesByTheDocumentedOrder) {
  const char* const variable = "/from/the/variable";
  const char* const empty = "";
  struct Case {
    const char* name;
    app::ContentRootInputs inputs;
    std::string path;
    std::string from;
  } const cases[] = {
      {"the option above everything",
       {"/given", variable, At("prefix/bin/creasely"), At("source/content")},
       "/given",
       "--content-dir"},
      {"the variable above the installed copy",
       {"", variable, At("prefix/bin/creasely"), At("source/content")},
       variable,
       app::kContentDirVariable},
      {"an empty variable counts as unset",
       {"", empty, At("prefix/bin/creasely"), ""},
       At("prefix/share/creasely"),
       "installed"},
      {"the installed copy above the source tree",
       {"", nullptr, At("prefix/bin/creasely"), At("source/content")},
       At("prefix/share/creasely"),
       "installed"},
      {"a copy without levels is passed over",
       {"", nullptr, At("partial/bin/creasely"), At("source/content")},
       At("source/content"),
       "source tree"},
      {"a program path unknown",
       {"", nullptr, "", At("source/content")},
       At("source/content"),
       "source tree"},
      {"nothing anywhere", {"", nullptr, At("partial/bin/creasely"), At("no/such/content")}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const app::ContentRoot root = app::FindContentRoot(c.inputs);
    EXPECT_EQ(root.path, c.path);
    EXPECT_EQ(root.from, c.from);
  }
}

TEST_F(ContentRootTest, AMovedPrefixIsFoundWhereItNowIs) {
  std::filesystem::rename(dir_ / "prefix", dir_ / "moved");
  const app::ContentRoot root = app::FindContentRoot({"", nullptr, At("moved/bin/creasely"), ""});
  EXPECT_EQ(root.path, At("moved/share/creasely"));
}

TEST(ExecutablePath, IsThisTestProgram) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "a web page has no executable path";
#endif
  const std::string self = app::ExecutablePath();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(std::filesystem::path(self).filename(), "app_tests");
}

}  // namespace
