// Desktop host services: reachability from the interface list, and the address opener's
// argument list.
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "platform/desktop/network_reachability.h"
#include "platform/desktop/system_url_opener.h"

namespace {

// ---- reachability ---------------------------------------------------------------------------

struct Interface {
  // IFF_ bits, copied unchanged into ifa_flags.
  unsigned flags;
  int family;              // AF_INET, AF_INET6 or 0 for no address
  bool linkLocal = false;  // IPv6 fe80::
};

// One interface list and the verdict expected for it. The name becomes the test's suffix, so it
// must be unique and made of characters gtest accepts in a test name.
struct ReachCase {
  const char* name;
  std::vector<Interface> interfaces;
  bool reachable;
};

class ReachabilityTest : public testing::TestWithParam<ReachCase> {};

TEST_P(ReachabilityTest, NeedsAnUpNonLoopbackInterfaceWithAnAddress) {
  const std::vector<Interface>& in = GetParam().interfaces;
  // All three vectors get their full size up front because ifa_addr and ifa_next point into them;
  // growing one later would leave those pointers dangling. Each interface has a slot in both
  // address vectors and uses at most one.
  std::vector<sockaddr_in> v4(in.size());
  std::vector<sockaddr_in6> v6(in.size());
  std::vector<ifaddrs> list(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    // Zeroing leaves ifa_addr null for family 0, which is how getifaddrs reports an interface
    // without an address.
    std::memset(&list[i], 0, sizeof list[i]);
    list[i].ifa_flags = in[i].flags;
    // Chains the nodes in order and ends the last one with null: with two interfaces, list[0]
    // points to list[1] and list[1] to nothing.
    list[i].ifa_next = i + 1 < in.size() ? &list[i + 1] : nullptr;
    if (in[i].family == AF_INET) {
      v4[i] = {};
      v4[i].sin_family = AF_INET;
      list[i].ifa_addr = reinterpret_cast<sockaddr*>(&v4[i]);
    } else if (in[i].family == AF_INET6) {
      v6[i] = {};
      v6[i].sin6_family = AF_INET6;
      // The address bytes are in network order, so these two make fe80:: for link-local and 2001::
      // for a global address.
      v6[i].sin6_addr.s6_addr[0] = in[i].linkLocal ? 0xfe : 0x20;
      v6[i].sin6_addr.s6_addr[1] = in[i].linkLocal ? 0x80 : 0x01;
      list[i].ifa_addr = reinterpret_cast<sockaddr*>(&v6[i]);
    }
  }
  // An empty list is passed as null explicitly, since data() of an empty vector need not be null.
  EXPECT_EQ(desktop::HasNetworkInterface(list.empty() ? nullptr : list.data()), GetParam().reachable);
}

// Both bits together; the "Down" case sets each one alone and expects no reachability from either.
constexpr unsigned kUp = IFF_UP | IFF_RUNNING;

// "EthernetV4" and "GlobalV6" put an unsuitable interface first, so a scan that stopped at the
// first entry would fail them.
INSTANTIATE_TEST_SUITE_P(
    Interfaces, ReachabilityTest,
    testing::Values(ReachCase{"None", {}, false},
                    ReachCase{"LoopbackOnly", {{kUp | IFF_LOOPBACK, AF_INET}}, false},
                    ReachCase{"EthernetV4", {{kUp | IFF_LOOPBACK, AF_INET}, {kUp, AF_INET}}, true},
                    ReachCase{"Down", {{IFF_UP, AF_INET}, {IFF_RUNNING, AF_INET}}, false},
                    ReachCase{"NoAddress", {{kUp, 0}}, false},
                    ReachCase{"LinkLocalV6Only", {{kUp, AF_INET6, true}}, false},
                    ReachCase{"GlobalV6", {{kUp, AF_INET6, true}, {kUp, AF_INET6, false}}, true}),
    [](const testing::TestParamInfo<ReachCase>& p) { return std::string(p.param.name); });

TEST(NetworkReachabilityTest, StopsAtOnceEvenWithALongInterval) {
  // The inner scope destroys the object right after its construction. A destructor that sat out
  // the one-hour interval would overrun the two-second limit by far.
  const auto start = std::chrono::steady_clock::now();
  { desktop::NetworkReachability reachability(std::chrono::hours(1)); }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// ---- opening addresses ----------------------------------------------------------------------

struct UrlCase {
  const char* url;
  bool accepted;
};

class OpenUrlArgvTest : public testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrlArgvTest, OnlyWebAddressesAndAlwaysAsOneArgument) {
  const std::vector<std::string> argv = desktop::OpenUrlArgv(GetParam().url);
  if (!GetParam().accepted) {
    EXPECT_TRUE(argv.empty());
    return;
  }
  // Comparing the whole vector shows that the address stays one argument, byte for byte, even with
  // shell characters in it.
  EXPECT_EQ(argv, (std::vector<std::string>{"xdg-open", GetParam().url}));
}

// The accepted cases cover upper-case schemes and shell metacharacters; the refused ones cover
// other schemes, a leading dash, a missing host, a space, a newline and an empty string.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenUrlArgvTest,
    testing::Values(UrlCase{"https://play.example.com/store/apps/details?id=a.b&hl=en", true},
                    UrlCase{"http://example.com", true}, UrlCase{"HTTPS://EXAMPLE.COM/", true},
                    UrlCase{"https://example.com/x;rm${IFS}-rf$(id)`id`|cat'\"", true},
                    UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                    UrlCase{"market://details?id=a.b", false}, UrlCase{"ftp://example.com", false},
                    UrlCase{"-https://example.com", false}, UrlCase{"https://", false},
                    UrlCase{"https:///path", false}, UrlCase{"https://exa mple.com", false},
                    UrlCase{"https://example.com/\n--new-window", false}, UrlCase{"", false}),
    [](const testing::TestParamInfo<UrlCase>& p) {
      // Addresses hold characters a test name may not, so the index makes the name unique:
      // 0_Accepted, 4_Refused.
      return std::to_string(p.index) + (p.param.accepted ? "_Accepted" : "_Refused");
    });

// Linux lists one directory per live thread under /proc/self/task.
size_t ThreadsOfThisProcess() {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)entry;
    ++count;
  }
  return count;
}

// Each address used to get a thread of its own that waited for its opener; an opener that takes
// its time (or never returns) then piled up threads without bound.
TEST(SystemUrlOpenerTest, ManyAddressesGrowNeitherThreadsNorProcessesWithoutBound) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("creasely-opener-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string opener = (dir / "slow-opener").string();
  // The temporary stream closes at the end of this statement, so the script is complete and no
  // longer open for writing when it is run.
  std::ofstream(opener) << "#!/bin/sh\nsleep 0.3\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

  desktop::SystemUrlOpener urls(opener);
  eng::LogCapture log;
  // Counted after the opener is constructed, so only threads added by the calls below would show
  // up as a difference.
  const size_t threadsBefore = ThreadsOfThisProcess();
  int opened = 0;
  // The script's 0.3 s sleep is meant to outlast the whole loop, so no slot frees up midway and
  // the accepted calls equal the cap.
  for (int i = 0; i < 50; ++i) opened += urls.OpenUrl("https://example.com/" + std::to_string(i)) ? 1 : 0;
  EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
  EXPECT_EQ(opened, static_cast<int>(desktop::SystemUrlOpener::kMostOpenersRunning));
  EXPECT_EQ(urls.OpenersRunning(), desktop::SystemUrlOpener::kMostOpenersRunning);
  // Each refused address logs exactly one warning.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "openers are still running"), 50 - opened);

  // Finished openers are reaped, and the next address opens again.
  for (int i = 0; i < 100 && urls.OpenersRunning() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The wait gives up after 100 polls of 50 ms, about 5 s, so openers that are never reaped fail
  // here instead of hanging the test.
  EXPECT_EQ(urls.OpenersRunning(), 0u);
  EXPECT_TRUE(urls.OpenUrl("https://example.com/again"));
  std::filesystem::remove_all(dir);
}

}  // namespace
