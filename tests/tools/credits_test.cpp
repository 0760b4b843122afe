// The credits list: what a damaged list is refused for, and the check that the list accounts for
// every shipped file, on a small tree that shows each kind of fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../tools/lib/credits_report.h"
#include "settings/credits_list.h"

namespace {

// The valid entry that the tests start from. GoodList wraps it, ParseCredits turns the JSON into a
// list, and that list goes on to CheckShipped or to the renderers. Its id, name, pattern and
// licence path reappear in the expected messages below, so changing a value here means changing
// those strings too.
const nlohmann::json kComponent = {{"id", "pics"},
                                   {"name", "Some Pictures (set)"},
                                   {"kind", "picture set"},
                                   {"author", "A. Artist"},
                                   {"origin", "npm pics 1.0"},
                                   {"licence", "MIT"},
                                   {"licenceFile", "licences/mit.txt"},
                                   {"use", "level pictures"},
                                   {"changes", "resized"},
                                   {"files", {"content/pictures/*.png"}}};

// Builds a new value on each call, so a test can damage its copy without touching another case.
nlohmann::json GoodList() {
  return {{"project",
           {{"name", "Game"},
            {"licence", "Apache-2.0"},
            {"licenceFile", "LICENSE"},
            {"summary", "Our own."},
            {"files", {"content/levels/*.json"}}}},
          {"components", {kComponent}}};
}

TEST(CreditsList, ReadsAGoodListAndRefusesADamagedOne) {
  const credits::ReadResult good = credits::ParseCredits(GoodList());
  ASSERT_TRUE(good.ok()) << good.error;
  ASSERT_EQ(good.list.components.size(), 1u);
  EXPECT_EQ(good.list.components[0].licence, "MIT");
  // The project's text is written under "summary" but read back through the same `use` field that
  // components have.
  EXPECT_EQ(good.list.project.use, "Our own.");

  // Each case starts from a good list and breaks one thing, so the expected error doesn't depend
  // on the order in which the parser checks fields.
  struct Case {
    const char* name;
    nlohmann::json list;
    std::string error;
  };
  std::vector<Case> cases;
  cases.push_back({"not an object", nlohmann::json::array(), "not an object"});
  nlohmann::json noProject = GoodList();
  noProject.erase("project");
  cases.push_back({"no project", noProject, "project: missing"});
  nlohmann::json noLicence = GoodList();
  noLicence["components"][0].erase("licence");
  cases.push_back({"a component without licence", noLicence, "components[0].licence: missing"});
  nlohmann::json emptyName = GoodList();
  emptyName["components"][0]["name"] = "";
  cases.push_back({"an empty name", emptyName, "components[0].name: not a text"});
  nlohmann::json badFiles = GoodList();
  // This is still a list, so it is the type of the elements that gets refused, not the shape.
  badFiles["components"][0]["files"] = {1, 2};
  cases.push_back({"files not texts", badFiles, "components[0].files: not a list of texts"});
  nlohmann::json twice = GoodList();
  twice["components"].push_back(kComponent);
  // The error points at the later copy, index 1, not at the entry that had the id first.
  cases.push_back({"an id given twice", twice, "components[1].id: 'pics' given twice"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(credits::ParseCredits(c.list).error, c.error);
  }
}

TEST(CreditsList, PatternsStayWithinOneFolder) {
  struct Case {
    const char* pattern;
    const char* path;
    bool matches;
  } const cases[] = {
      {"content/pictures/*.png", "content/pictures/apple.png", true},
      {"content/pictures/*.png", "content/pictures/sub/apple.png", false},
      {"content/pictures/*.png", "content/pictures/apple.jpg", false},
      {"packaging/icons/*/apps/*.png", "packaging/icons/48x48/apps/a.png", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.path);
    EXPECT_EQ(credits_tools::MatchesPattern(c.pattern, c.path), c.matches);
  }
}

class CreditsCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's tree.
    root_ = std::filesystem::temp_directory_path() / ("creasely_credits_" + std::to_string(::getpid()));
    // Clears what an earlier run under the same id may have left; a stray file would show up as an
    // extra problem.
    std::filesystem::remove_all(root_);
    Write("LICENSE");
    Write("licences/mit.txt");
    Write("content/levels/lv1.json");
    Write("content/pictures/apple.png");
    Write("third_party/stb_impl.c", "#include <stb_image.h>\n");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Creates missing parent folders first, the root included, and replaces a file that already
  // exists. The stream is a temporary, so the text is flushed and closed before the call returns.
  void Write(const std::string& relative, const std::string& text = "x") {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  std::vector<std::string> Check(const nlohmann::json& json) const {
    const credits::ReadResult read = credits::ParseCredits(json);
    // EXPECT, because gtest's ASSERT macros return without a value and can't be used in a function
    // that returns one.
    EXPECT_TRUE(read.ok()) << read.error;
    return credits_tools::CheckShipped(read.list, root_);
  }

  std::filesystem::path root_;
};

TEST_F(CreditsCheckTest, ATreeTheListAccountsForPasses) {
  nlohmann::json list = GoodList();
  // The tree's stb_impl.c includes this header, so the entry has to list it for the check to find
  // nothing.
  list["components"][0]["headers"] = {"stb_image.h"};
  EXPECT_EQ(Check(list), std::vector<std::string>{});
}

TEST_F(CreditsCheckTest, EachGapIsReported) {
  nlohmann::json list = GoodList();
  list["components"][0]["headers"] = {"stb_image.h"};
  struct Case {
    const char* name;
    // Stored as a function because it must run on the rebuilt tree, not while the table is being
    // filled.
    std::function<void()> change;
    std::string problem;
  } const cases[] = {
      {"a shipped file no entry owns", [this] { Write("content/pictures/sub/pear.png"); },
       "content/pictures/sub/pear.png: shipped, but no entry of the credits list accounts for it"},
      {"a packaging file no entry owns", [this] { Write("packaging/linux/game.desktop"); },
       "packaging/linux/game.desktop: shipped, but no entry of the credits list accounts for it"},
      {"an entry whose files are gone",
       [this] { std::filesystem::remove(root_ / "content/pictures/apple.png"); },
       "Some Pictures (set): 'content/pictures/*.png' matches no shipped file"},
      {"a licence text that is gone", [this] { std::filesystem::remove(root_ / "licences/mit.txt"); },
       "Some Pictures (set): licence file licences/mit.txt is missing"},
      {"a compiled-in library no entry lists",
       [this] { Write("third_party/stb_impl.c", "#include <stb_image.h>\n#include \"stb_vorbis.h\"\n"); },
       "third_party/stb_impl.c: stb_vorbis.h is compiled in, but no entry lists it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the tree for each case; otherwise the pear.png of the first case would still be
    // reported in the second.
    TearDown();
    SetUp();
    c.change();
    // Compares the whole vector, so a second problem fails the case just as a missing one does.
    EXPECT_EQ(Check(list), std::vector<std::string>{c.problem});
  }
}

TEST(CreditsRender, NamesEveryComponentWithItsLicenceAndChanges) {
  const credits::ReadResult read = credits::ParseCredits(GoodList());
  ASSERT_TRUE(read.ok()) << read.error;
  for (const std::string& text :
       {credits_tools::RenderNotice(read.list), credits_tools::RenderMarkdown(read.list)}) {
    // The first five texts come from the component, "Apache-2.0" from the project entry.
    for (const char* expected :
         {"Some Pictures (set)", "MIT", "resized", "A. Artist", "npm pics 1.0", "Apache-2.0"}) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
  }
}

}  // namespace
