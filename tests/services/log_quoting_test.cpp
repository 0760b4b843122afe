// Outside text that reaches the log (an address asked to be opened, an error a service
// answered with) goes in quoted: bounded, with control characters escaped.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "services/recording_url_opener.h"

namespace {

bool Tame(const std::string& line) {
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return line.size() < 200;
}

TEST(LogQuoting, AddressesAskedToBeOpenedAreQuoted) {
  const std::string tail(5000, 'a');
  for (const std::string& address :
       {"https://example.org/\x1b[2J" + tail, "javascript:x\n[error] forged line" + tail}) {
    eng::LogCapture log;
    services::RecordingUrlOpener opener;
    opener.OpenUrl(address);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(Tame(log.lines()[0].text)) << log.lines()[0].text.substr(0, 200);
    EXPECT_NE(log.lines()[0].text.find("(5"), std::string::npos) << "the whole length is noted";
  }
}

}  // namespace
