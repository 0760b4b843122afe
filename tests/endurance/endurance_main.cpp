// creasely-endurance: the long runs of the real game, headless, on real SQLite stores.
//
//   creasely-endurance kill --runs 1000 --dir /tmp/k      # SIGKILL at random moments, check the store
//   creasely-endurance kill --shop --runs 1000 --dir /tmp/k  # the same while selecting and taking offers
//   creasely-endurance damaged --stores 10000 --dir /tmp/d # damaged stores, each plays a level
//   creasely-endurance soak --levels 10000 --dir /tmp/s    # a long game: memory and the saved level
//
// Each prints what it did and what it found, and exits 1 when a check failed. CTest runs short
// versions; scripts/endurance.sh the full ones.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "endurance/damaged_store.h"
#include "endurance/game_player.h"
#include "endurance/reporting_preferences.h"
#include "engine/log.h"
#include "fold/game_controller.h"
#include "level/game_manager.h"
#include "platform/headless/data_dir.h"
#include "platform/sqlite/sqlite_preferences.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The three modes share this one set of options, and each reads only the fields it needs. The
// count starts at 0 so that ParseArgs can refuse a command line that never gave it.
struct Args {
  std::string mode;
  std::string dir;
  long count = 0;
  uint64_t seed = 1;
  long maxDelayMs = 1500;
  long jobs = 4;
  long warmup = 300;
  bool saneLevelNumbers = false;
  long from = 0;      // the first store of a damaged run (to look at one again)
  bool shop = false;  // kill: a player busy with the shop and the offers
};

// The playing child and the checking parent both take the path from here, so they open the same
// store.
std::string StorePath(const std::string& dir) {
  return eng::PreferencesFilePath(dir);
}

// ---- kill ----------------------------------------------------------------------------------

// The child: plays until killed, reporting every save around the store's own call.
[[noreturn]] void PlayUntilKilled(const std::string& dir, uint64_t seed, bool shop, int reportFd) {
  std::unique_ptr<eng::SqlitePreferences> store = eng::SqlitePreferences::Open(StorePath(dir));
  endurance::ReportingPreferences reporting(*store, reportFd);
  endurance::GamePlayer player(reporting, seed);
  if (!player.StartPlaying()) {
    reporting.Report("error the game never came into play");
    // _exit leaves without running exit handlers or flushing the stdio buffers that fork copied
    // from the parent.
    _exit(3);
  }
  // Sent once the game is in play. The parent compares this level with the one it read from the
  // store after the previous kill.
  reporting.Report("playing " + std::to_string(player.manager()->CurrentLevel()));
  // A generator separate from the player's, so choosing between the two kinds of action draws
  // nothing from the player's own sequence.
  std::mt19937_64 mix(seed);
  for (;;) {
    // With --shop about 85 of 100 turns go to the shop and the offers, and the rest play on.
    // Without it the test stops at the flag.
    if (shop && mix() % 100 < 85) {
      player.ShopAct();
    } else {
      player.Act();
    }
  }
}

// What a saved state must hold together, whatever moment the game was killed at.
struct StateFaults {
  long selections = 0;  // tracks or themes with two Selected or none
  long indices = 0;     // a current index that does not name the Selected item
  long reveals = 0;     // an item whose offer level lies behind the saved level, still Unknown
};

// Checks one family of items, tracks or themes, from its saved keys alone. offers[i - 1] is the
// level at which item i is offered. Item 0 has no offer, hence one item more than there are
// offers. With prefix "Track", item 3 is read from "Track3Status".
template <class Table>
void CheckItems(const eng::Preferences& store, const char* prefix, const char* indexKey, const Table& offers,
                long run, StateFaults& faults) {
  const int count = static_cast<int>(offers.size()) + 1;
  const int level = store.GetInt("CurrentLevel", 1);
  std::vector<int> selected;
  for (int i = 0; i < count; ++i) {
    // The defaults stand for keys not yet written: item 0 Selected (2), the others Unknown (-1).
    // An empty store therefore passes, with item 0 selected and index 0.
    const int status = store.GetInt(prefix + std::to_string(i) + "Status", i == 0 ? 2 : -1);
    if (status == 2) selected.push_back(i);
    // Strictly behind: with an offer at level 5, Unknown is still accepted at saved level 5 and
    // counted as a fault from level 6 on.
    if (i > 0 && offers[static_cast<size_t>(i - 1)] < level && status == -1) {
      ++faults.reveals;
      std::printf("run %ld: %s%dStatus is still unknown at level %d\n", run, prefix, i, level);
    }
  }
  const int index = store.GetInt(indexKey, 0);
  // The index is compared only when exactly one item is selected, so a state with none or two
  // counts once, as a selection fault.
  if (selected.size() != 1) {
    ++faults.selections;
    std::printf("run %ld: %zu %s items selected\n", run, selected.size(), prefix);
  } else if (selected.front() != index) {
    ++faults.indices;
    std::printf("run %ld: %s is %d, item %d is selected\n", run, indexKey, index, selected.front());
  }
}

struct KillTotals {
  long runs = 0;
  long saves = 0;
  long checked = 0;
  // Includes the lost levels, which are also counted on their own in lostLevels.
  long lost = 0;
  long uncleanOpens = 0;
  long wrongResume = 0;
  long neverPlayed = 0;
  long lostLevels = 0;
  long statesChecked = 0;
  long restarts = 0;
  StateFaults faults;
};

// Each run forks a game on the store the previous run left, collects its reports through a pipe,
// kills it and compares the reopened store with the reports. What was reported saved carries over
// from run to run, so an old value lost later is noticed too. Returns 0 when all checks held, 1
// when one failed, 2 when a run could not be started.
int RunKill(const Args& args) {
  // Everything already in the given directory is deleted, so it must hold nothing worth keeping.
  fs::remove_all(args.dir);
  fs::create_directories(args.dir);
  std::mt19937_64 random(args.seed);
  std::map<std::string, endurance::StoredValue> saved;  // the last value reported saved
  // Matches the default used when a store has no saved level.
  int expectedLevel = 1;
  KillTotals t;
  for (long run = 0; run < args.count; ++run) {
    int fds[2];
    if (pipe(fds) != 0) return 2;
    const pid_t child = fork();
    if (child < 0) {  // never kill(-1, ...): that would be every process we may signal
      std::printf("kill: cannot start the game (fork: %s)\n", std::strerror(errno));
      return 2;
    }
    if (child == 0) {
      close(fds[0]);
      // Does not return, so the child never goes on into the parent's loop. The seed differs per
      // run: with --seed 1, run 0 plays with 100003 and run 1 with 100004, while --seed 2 begins
      // at 200006.
      PlayUntilKilled(args.dir, args.seed * 100003u + static_cast<uint64_t>(run), args.shop, fds[1]);
    }
    // The parent must give up its copy of the write end, or the draining read after the kill would
    // never see the end of the pipe.
    close(fds[1]);
    // Drawn from the seeded generator, so the delays repeat with the seed. The range needs a
    // --max-delay-ms of at least 20.
    const long delayMs = std::uniform_int_distribution<long>(20, args.maxDelayMs)(random);
    std::string text;
    const auto deadline = Clock::now() + std::chrono::milliseconds(delayMs);
    char buffer[65536];
    // The pipe is read during the wait as well, since a full pipe would block the child in a
    // report and stop its play.
    while (Clock::now() < deadline) {
      pollfd p{fds[0], POLLIN, 0};
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // The time left may have reached zero or less by now, and poll takes a negative timeout as
      // waiting forever, so at least 1 ms is passed.
      if (poll(&p, 1, static_cast<int>(std::max<long>(1, left))) > 0) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        // End of the pipe: the child has exited by itself, so there is nothing left to wait for.
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
      }
    }
    // The child has not been reaped yet, so the pid still belongs to it even if it has already
    // exited.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports written just before the kill are still in the pipe. Without this drain a completed
    // "saved" would be missed and its value taken for a cut-off save.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    ++t.runs;

    // What the run reported, in order; a "saving" without its "saved" was cut off by the kill.
    std::map<std::string, endurance::StoredValue> inFlight;
    bool played = false;
    for (const endurance::ReportLine& line : endurance::ParseReport(text)) {
      if (line.verb == "playing") {
        played = true;
        if (line.level != expectedLevel) {
          ++t.wrongResume;
          std::printf("run %ld: resumed on level %d, the store held %d\n", run, line.level, expectedLevel);
        }
      } else if (line.verb == "saving") {
        inFlight[line.key] = line.value;
      } else if (line.verb == "saved") {
        // Reports are taken in order, so a key saved several times in a run keeps its last value.
        saved[line.key] = line.value;
        inFlight.erase(line.key);
        ++t.saves;
      }
    }
    if (!played) ++t.neverPlayed;

    // Must stand before Open, so that whatever opening the store logs is caught.
    eng::LogCapture capture;
    std::unique_ptr<eng::SqlitePreferences> store = eng::SqlitePreferences::Open(StorePath(args.dir));
    if (!capture.lines().empty() || !store->IsPersistent()) {
      ++t.uncleanOpens;
      std::printf("run %ld: the store did not open cleanly: %s\n", run,
                  capture.lines().empty() ? "not persistent" : capture.lines().front().text.c_str());
    }
    for (auto& [key, value] : saved) {
      ++t.checked;
      const endurance::StoredValue now = endurance::ReadValue(*store, key, value);
      if (now == value) continue;
      auto flying = inFlight.find(key);
      // Both sides of a cut-off save are accepted. If 7 was reported saved and a save of 8 was
      // under way, the store may hold 7 or 8, and finding 8 makes it the value expected from now
      // on.
      if (flying != inFlight.end() && now == flying->second) {
        value = now;  // the cut-off save had reached the disk: that is the value now
        continue;
      }
      ++t.lost;
      if (key == "CurrentLevel") ++t.lostLevels;
      std::printf("run %ld: lost %s: reported saved %s, the store holds %s\n", run, key.c_str(),
                  value.Show().c_str(), now.Show().c_str());
      // The value found becomes the expected one, so a single loss is not counted again in every
      // later run.
      value = now;
    }
    for (const auto& [key, value] : inFlight) {
      // A key whose very first save was cut off has no earlier value to compare with. If it did
      // reach the disk, it is expected from the next run on.
      if (!saved.count(key) && store->HasKey(key)) saved[key] = endurance::ReadValue(*store, key, value);
    }
    // The store as the kill left it, before the next start could mend anything.
    ++t.statesChecked;
    CheckItems(*store, "Track", "CurrentTrackIndex", GameManager::unlockMusicLevels, run, t.faults);
    CheckItems(*store, "Themes", "CurrentThemesIndex", GameManager::unlockThemesLevels, run, t.faults);
    expectedLevel = store->GetInt("CurrentLevel", 1);
    // Past the last offer a shop run starts a fresh game, so offers keep coming.
    if (args.shop && expectedLevel > GameManager::unlockThemesLevels.back()) {
      // The store is closed before its files are deleted.
      store.reset();
      fs::remove_all(args.dir);
      fs::create_directories(args.dir);
      // The new game starts without these values, and keeping them would report each as lost.
      saved.clear();
      expectedLevel = 1;
      ++t.restarts;
    }
  }
  std::printf(
      "kill: %ld runs killed at random moments, %ld saves reported, %ld values checked after restarts, "
      "%ld lost, %ld unclean opens, %ld wrong resumes, %ld runs killed before play\n",
      t.runs, t.saves, t.checked, t.lost, t.uncleanOpens, t.wrongResume, t.neverPlayed);
  std::printf(
      "kill: %ld saved states checked: %ld with two or no Selected, %ld with the index disagreeing, "
      "%ld lost reveals, %ld lost levels (%ld fresh games)\n",
      t.statesChecked, t.faults.selections, t.faults.indices, t.faults.reveals, t.lostLevels, t.restarts);
  const bool whole = t.faults.selections == 0 && t.faults.indices == 0 && t.faults.reveals == 0;
  // Runs killed before play do not fail the whole, since a delay can be as short as 20 ms.
  return t.lost == 0 && t.uncleanOpens == 0 && t.wrongResume == 0 && whole ? 0 : 1;
}

// ---- damaged -------------------------------------------------------------------------------

int RunDamaged(const Args& args) {
  fs::remove_all(args.dir);
  fs::create_directories(args.dir);
  // One child at work. The pid is valid until it is reaped, the fd until it is closed, and the
  // text gathers the result line as it arrives.
  struct Running {
    pid_t pid;
    long index;
    Clock::time_point started;
    int fd;
    std::string text;
  };
  std::vector<Running> running;
  endurance::DamageTotals totals;
  long next = args.from;
  // Exclusive: --from 500 --stores 10 plays stores 500 to 509.
  const long last = args.from + args.count;
  constexpr auto kHang = std::chrono::seconds(60);
  // Goes on after the last store is started, until every child has been reaped.
  while (next < last || !running.empty()) {
    while (next < last && static_cast<long>(running.size()) < args.jobs) {
      int fds[2];
      if (pipe(fds) != 0) return 2;
      const pid_t child = fork();
      if (child < 0) {
        std::printf("damaged: cannot start a game (fork: %s)\n", std::strerror(errno));
        close(fds[0]);
        close(fds[1]);
        // Children already started would otherwise outlive this process's run.
        for (const Running& r : running) kill(r.pid, SIGKILL);
        return 2;
      }
      if (child == 0) {
        close(fds[0]);
        const std::string line =
            endurance::RunDamagedStore(args.dir, next, args.seed, args.saneLevelNumbers) + "\n";
        const ssize_t written = write(fds[1], line.data(), line.size());
        _exit(written == static_cast<ssize_t>(line.size()) ? 0 : 4);
      }
      close(fds[1]);
      // One loop serves all children, so a read must not block on a slow one while others finish
      // or pass their time limit.
      fcntl(fds[0], F_SETFL, O_NONBLOCK);
      running.push_back({child, next, Clock::now(), fds[0], {}});
      ++next;
    }
    for (size_t i = 0; i < running.size();) {
      Running& r = running[i];
      char buffer[4096];
      // Ends on -1 when nothing is waiting as well as on 0 at the end of the pipe.
      for (ssize_t n; (n = read(r.fd, buffer, sizeof buffer)) > 0;)
        r.text.append(buffer, static_cast<size_t>(n));
      int status = 0;
      const pid_t done = waitpid(r.pid, &status, WNOHANG);
      // waitpid gives 0 while the child still runs. Such a child is left alone until it has had 60
      // seconds.
      if (done == 0 && Clock::now() - r.started < kHang) {
        ++i;
        continue;
      }
      if (done == 0) {
        kill(r.pid, SIGKILL);
        waitpid(r.pid, &status, 0);
        ++totals.hangs;
        std::printf("store %ld: hung (killed after %lld s)\n", r.index,
                    static_cast<long long>(kHang.count()));
      } else if (WIFSIGNALED(status)) {
        ++totals.crashes;
        std::printf("store %ld: crashed (signal %d)\n", r.index, WTERMSIG(status));
      } else {
        // Picks up what the child wrote between the read above and its exit, so the result line is
        // complete before it is counted.
        for (ssize_t n; (n = read(r.fd, buffer, sizeof buffer)) > 0;)
          r.text.append(buffer, static_cast<size_t>(n));
        endurance::AddDamageResult(r.index, r.text, totals);
      }
      close(r.fd);
      // A store that showed a fault stays for a look.
      if (r.text.find(" lost 0 ") != std::string::npos)
        fs::remove_all(fs::path(args.dir) / std::to_string(r.index));
      // The next child moves into position i, so i is not advanced. The reference r must not be
      // used after this.
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Keeps the polling from taking a whole processor while the games play.
    usleep(2000);
  }
  endurance::PrintDamageTotals(totals);
  return totals.crashes == 0 && totals.hangs == 0 && totals.lost == 0 && totals.notPlayed == 0 ? 0 : 1;
}

// ---- soak ----------------------------------------------------------------------------------

int RunSoak(const Args& args) {
  fs::remove_all(args.dir);
  fs::create_directories(args.dir);
  std::unique_ptr<eng::SqlitePreferences> store = eng::SqlitePreferences::Open(StorePath(args.dir));
  endurance::GamePlayer player(*store, args.seed);
  if (!player.StartPlaying()) {
    std::printf("soak: the game never came into play\n");
    return 1;
  }
  long levels = 0, mismatches = 0, actionsOnLevel = 0;
  int last = player.manager()->CurrentLevel();
  // 0 means the warm-up measurement was not taken.
  uint64_t warm = 0;
  const auto started = Clock::now();
  while (levels < args.count) {
    player.Act();
    ++actionsOnLevel;
    GameManager* m = player.manager();
    if (!m) continue;
    const int now = m->CurrentLevel();
    // Compared after every action, not only on a change of level, so a save that comes late is
    // counted too.
    if (store->GetInt("CurrentLevel", 1) != now) {
      // Only the first five are printed, but all are counted.
      if (++mismatches <= 5)
        std::printf("soak: level %d in play, %d saved\n", now, store->GetInt("CurrentLevel", 1));
    }
    // Any change of level counts as a level played, whether by solving or by the space key.
    if (now != last) {
      last = now;
      actionsOnLevel = 0;
      // Memory taken while the game warms up is left out of the growth. With fewer levels than the
      // warm-up, say 200 against 300, nothing is measured and the memory check passes.
      if (++levels == args.warmup) warm = endurance::ResidentBytes();
    }
    // A player stuck on a level a long time moves on.
    if (actionsOnLevel > 400) {
      // The counter is reset only by a change of level, so the key is pressed after every further
      // action until the level moves.
      player.PressSpace();
    }
  }
  const uint64_t end = endurance::ResidentBytes();
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  const endurance::PlayCounts& c = player.counts();
  // Signed, as the process may end smaller than it was after the warm-up.
  const long long growth = warm ? static_cast<long long>(end) - static_cast<long long>(warm) : 0;
  std::printf(
      "soak: %ld levels (to level %d) in %.0f s: %llu actions, %llu solution presses, %llu random presses, "
      "%llu button taps, %llu space keys, %llu frames; saved level differed from the level in play %ld "
      "times; "
      "resident memory %.1f MB after %ld levels, %.1f MB at the end (growth %lld bytes)\n",
      levels, last, seconds, static_cast<unsigned long long>(c.actions),
      static_cast<unsigned long long>(c.solutionPresses), static_cast<unsigned long long>(c.randomPresses),
      static_cast<unsigned long long>(c.buttonTaps), static_cast<unsigned long long>(c.spaceKeys),
      static_cast<unsigned long long>(c.frames), mismatches, static_cast<double>(warm) / 1e6, args.warmup,
      static_cast<double>(end) / 1e6, growth);
  // Less than 1 MiB (1048576 bytes) of growth counts as flat.
  const bool memoryFlat = !warm || growth < (1 << 20);
  return mismatches == 0 && memoryFlat ? 0 : 1;
}

// False for a missing mode or value, an unknown option, no directory or a count that is not
// positive. The mode's name is checked later, in main.
bool ParseArgs(int argc, char** argv, Args& args) {
  if (argc < 2) return false;
  args.mode = argv[1];
  for (int i = 2; i < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--shop") {
      args.shop = true;
      // The loop steps by two, for a name and its value. A flag has no value, so one step is taken
      // back.
      --i;
      continue;
    }
    if (name == "--sane-level-numbers") {
      args.saneLevelNumbers = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[i + 1];
    if (name == "--dir") {
      args.dir = value;
    } else if (name == "--runs" || name == "--stores" || name == "--levels") {
      // Text that is not a number gives 0, which the last check refuses.
      args.count = std::atol(value);
    } else if (name == "--seed") {
      args.seed = std::strtoull(value, nullptr, 10);
    } else if (name == "--max-delay-ms") {
      args.maxDelayMs = std::atol(value);
    } else if (name == "--jobs") {
      // At least one job, or the damaged run would never start a child and never end.
      args.jobs = std::max(1L, std::atol(value));
    } else if (name == "--from") {
      args.from = std::atol(value);
    } else if (name == "--warmup") {
      args.warmup = std::atol(value);
    } else {
      return false;
    }
  }
  return !args.dir.empty() && args.count > 0;
}

}  // namespace

constexpr const char* kUsage =
    "usage: creasely-endurance kill --runs N [--shop] | damaged --stores N | soak --levels N\n"
    "         --dir DIR [--seed S] [--max-delay-ms MS] [--jobs J] [--warmup LEVELS] [--sane-level-numbers] "
    "[--from STORE]\n"
    "Long runs of the real game, headless, on real SQLite stores in DIR:\n"
    "  kill      start the game N times and SIGKILL it at a random moment (up to --max-delay-ms),\n"
    "            then check the store opens and holds a level it had saved (--shop: kill during\n"
    "            shop selections, theme changes, offers and end sequences, and check the statuses)\n"
    "  damaged   play a level on each of N damaged stores (--jobs at a time; --from: the first\n"
    "            store's number): the game must start fresh or carry on, never crash\n"
    "  soak      play N levels in one game (--warmup levels first): memory must stay flat and the\n"
    "            saved level must follow\n"
    "Prints what it did and found; exits 1 when a check failed, 2 for a usage error.\n";

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("%s", kUsage);
    return 0;
  }
  Args args;
  if (!ParseArgs(argc, argv, args)) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  // Set before any fork: finished lines leave at once even into a file or pipe, so a child does
  // not inherit pending output and progress shows during a long run.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (args.mode == "kill") return RunKill(args);
  if (args.mode == "damaged") return RunDamaged(args);
  if (args.mode == "soak") return RunSoak(args);
  std::fprintf(stderr, "creasely-endurance: unknown mode '%s'\n", args.mode.c_str());
  return 2;
}
