// `creasely --open LINK`, as the system's link handler starts it: the launcher entry's own Exec
// line, with the link in place of %u. A link of the web game and the same link in the game's
// own scheme open their level, which the same taps a player makes win; the entry started
// with no link (from the menu) opens the game; a hostile or damaged link fails the run with
// one line that says why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/link_game.h"

namespace {

using link_test::kSheet;
using link_test::LinkGame;
using link_test::PlayBySolution;
using link_test::ReadText;
using link_test::Tap;

const std::string kDesktopEntry =
    std::string(CREASELY_SOURCE_DIR) + "/packaging/linux/org.creasely.Creasely.desktop";

// The command a desktop runs for `link` from the entry's Exec line: the program is this
// build's, %u is the link as one argument, or nothing when there is no link.
std::string HandlerCommand(const std::string& link) {
  std::istringstream entry(ReadText(kDesktopEntry));
  std::string line, exec;
  while (std::getline(entry, line)) {
    if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
  }
  const std::string program = "creasely ";
  const size_t field = exec.find("%u");
  if (exec.rfind(program, 0) != 0 || field == std::string::npos) {
    ADD_FAILURE() << "the launcher entry does not start `creasely ... %u`: " << exec;
    return {};
  }
  std::string arguments = exec.substr(program.size());
  arguments.replace(field - program.size(), 2, link.empty() ? std::string() : "'" + link + "'");
  return "'" + std::string(CREASELY_BINARY_DIR) + "/creasely' " + arguments;
}

struct RunResult {
  std::string output;
  int status = -1;
};

RunResult RunHeadless(const std::string& command, const std::string& more) {
  RunResult run;
  FILE* pipe = ::popen((command + " --headless " + more + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  run.status = ::pclose(pipe);
  return run;
}

TEST(LevelLinkRun, TheHandlerOpensALinkInEitherFormAndItsTapsWinIt) {
  const std::string text = ReadText(kSheet);
  const std::string web = levels::MakeLevelLink(text);
  const levels::LevelLinkResult opened = levels::ReadLevelLink(web);
  ASSERT_TRUE(opened.ok()) << opened.error;
  // The taps a player makes, found in a world composed as the run composes its own.
  std::vector<Tap> taps;
  {
    LinkGame link(web);
    link.game().Run(1);
    taps = PlayBySolution(link.game(), *opened.level, 40);
    ASSERT_FALSE(taps.empty());
    ASSERT_TRUE(link.game().IsPassed());
  }
  std::string presses;
  for (const Tap& tap : taps) {
    presses += " --press " + std::to_string(tap.world.x) + "," + std::to_string(tap.world.y) + "@" +
               std::to_string(tap.frame);
  }
  const long frames = taps.back().frame + 60;
  for (const std::string& link : {web, levels::MakeLevelLink(text, levels::kLevelLinkScheme)}) {
    SCOPED_TRACE(link.substr(0, 40));
    const std::string command = HandlerCommand(link);
    const RunResult won = RunHeadless(command, "--frames " + std::to_string(frames) + presses);
    EXPECT_NE(won.output.find("level passed"), std::string::npos) << won.output;
    EXPECT_EQ(won.status, 0) << won.output;
    // Without the taps the level stays in play.
    const RunResult idle = RunHeadless(command, "--frames 10");
    EXPECT_NE(idle.output.find("level in play"), std::string::npos) << idle.output;
  }
}

TEST(LevelLinkRun, TheEntryStartedWithNoLinkOpensTheGame) {
  const RunResult run = RunHeadless(HandlerCommand(""), "--frames 240");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("level 1 in play"), std::string::npos) << run.output;
}

TEST(LevelLinkRun, AHostileOrDamagedLinkFailsTheRunWithOneLine) {
  const std::string web = levels::MakeLevelLink(ReadText(kSheet));
  const std::string payload = web.substr(web.find(levels::kLevelLinkFragment));
  std::string damaged = web;
  damaged[damaged.size() - 10] = damaged[damaged.size() - 10] == 'A' ? 'B' : 'A';
  const struct {
    const char* what;
    std::string link;
    const char* says;
  } cases[] = {
      {"a damaged level", damaged, "link: "},
      {"a file address", "file:///etc/passwd" + payload, "its address starts 'file:'"},
      {"a script address", "javascript:alert(1)//" + payload, "its address starts 'javascript:'"},
      {"a small stream that inflates to 2 MiB",
       ReadText(std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/links/bomb.link"), "past 1024 KiB"},
      {"no level at all", "creasely:", "no '#play='"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string link = c.link;
    while (!link.empty() && (link.back() == '\n' || link.back() == '\r')) link.pop_back();
    const RunResult run = RunHeadless(HandlerCommand(link), "--frames 2");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    // One line, and it is the link's.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_EQ(run.output.find("link: "), run.output.find("] ") + 2) << run.output;
    EXPECT_LE(run.output.size(), 220u) << run.output;
  }
}

}  // namespace
